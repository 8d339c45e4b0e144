#include "tools/glyffont/box_drawing.h"

#include <algorithm>

namespace glyffont {

namespace {

// The weight of one arm of a line character: none, a single or a double line.
enum Weight : uint8_t { N = 0, S = 1, D = 2 };

// The arms of a line character, reaching the cell's top, bottom, left and right edges.
struct Arms {
  uint8_t code;
  Weight up, down, left, right;
};

// The 40 line characters of code page 437.
constexpr Arms kLines[] = {
    {0xB3, S, S, N, N}, {0xB4, S, S, S, N}, {0xB5, S, S, D, N}, {0xB6, D, D, S, N},
    {0xB7, N, D, S, N}, {0xB8, N, S, D, N}, {0xB9, D, D, D, N}, {0xBA, D, D, N, N},
    {0xBB, N, D, D, N}, {0xBC, D, N, D, N}, {0xBD, D, N, S, N}, {0xBE, S, N, D, N},
    {0xBF, N, S, S, N}, {0xC0, S, N, N, S}, {0xC1, S, N, S, S}, {0xC2, N, S, S, S},
    {0xC3, S, S, N, S}, {0xC4, N, N, S, S}, {0xC5, S, S, S, S}, {0xC6, S, S, N, D},
    {0xC7, D, D, N, S}, {0xC8, D, N, N, D}, {0xC9, N, D, N, D}, {0xCA, D, N, D, D},
    {0xCB, N, D, D, D}, {0xCC, D, D, N, D}, {0xCD, N, N, D, D}, {0xCE, D, D, D, D},
    {0xCF, S, N, D, D}, {0xD0, D, N, S, S}, {0xD1, N, S, D, D}, {0xD2, N, D, S, S},
    {0xD3, D, N, N, S}, {0xD4, S, N, N, D}, {0xD5, N, S, N, D}, {0xD6, N, D, N, S},
    {0xD7, D, D, S, S}, {0xD8, S, S, D, D}, {0xD9, S, N, S, N}, {0xDA, N, S, N, S},
};

// Where the strokes of one direction lie: a single stroke starts at `single`; a double
// line's two strokes lie on either side of it, so the gap between them is where the single
// stroke would be. Each stroke is `thickness` pixels.
struct Lanes {
  int single = 0;
  int thickness = 1;
  int near() const { return single - thickness; }  // the first stroke of a double line
  int far() const { return single + thickness; }   // the second
};

// Paints strokes `thickness` pixels wide: a column's rows [from, to], or a row's columns.
struct Painter {
  Bitmap& cell;
  uint8_t value;
  int thickness;
  void Vertical(int column, int from, int to) const {
    for (int y = from; y <= to; ++y)
      for (int t = 0; t < thickness; ++t)
        cell.Set(column + t, y, value);
  }
  void Horizontal(int row, int from, int to) const {
    for (int x = from; x <= to; ++x)
      for (int t = 0; t < thickness; ++t)
        cell.Set(x, row + t, value);
  }
};

// The stroke offsets (first pixel) of an arm of weight w.
int Strokes(Weight w, const Lanes& lanes, int out[2]) {
  if (w == S) {
    out[0] = lanes.single;
    return 1;
  }
  if (w == D) {
    out[0] = lanes.near();
    out[1] = lanes.far();
    return 2;
  }
  return 0;
}

// Draws one arm. An arm runs from its edge towards the middle; each of its strokes ends
// where the crossing lines let the character look joined:
//  - a stroke of a double arm whose side arm is double too, and a single stroke between
//    two double arms, stop at the nearer crossing stroke (an inner corner, a T onto a
//    double line);
//  - else a stroke whose opposite arm is present runs on through the middle;
//  - else it ends at the farther crossing stroke (an outer corner or a T).
// `along` are the lanes the arm's strokes lie in, `across` those of the crossing arms.
void DrawArm(const Painter& paint, bool vertical, bool towardsStart, Weight weight, Weight opposite,
             Weight sideBefore, Weight sideAfter, const Lanes& along, const Lanes& across,
             int length) {
  int strokes[2];
  const int count = Strokes(weight, along, strokes);
  const Weight crossing = std::max(sideBefore, sideAfter);
  int crossFirst = across.single, crossLast = across.single + across.thickness - 1;
  if (crossing == D) {
    crossFirst = across.near();
    crossLast = across.far() + across.thickness - 1;
  }
  for (int i = 0; i < count; ++i) {
    // The arm on this stroke's side: the one before it for the first stroke of a double
    // line, the one after it for the second.
    const Weight side = weight == D ? (i == 0 ? sideBefore : sideAfter) : N;
    const int innerEnd = towardsStart ? across.near() + across.thickness - 1 : across.far();
    int end = 0;  // the stroke's last pixel towards the middle
    if (side == D || (weight == S && sideBefore == D && sideAfter == D)) {
      end = innerEnd;
    } else if (opposite != N) {
      end = towardsStart ? length - 1 : 0;
    } else if (crossing == N) {
      end = towardsStart ? across.single + across.thickness - 1 : across.single;
    } else {
      end = towardsStart ? crossLast : crossFirst;
    }
    const int edge = towardsStart ? 0 : length - 1;
    const int from = std::min(end, edge), to = std::max(end, edge);
    if (vertical) {
      paint.Vertical(strokes[i], from, to);
    } else {
      paint.Horizontal(strokes[i], from, to);
    }
  }
}

void DrawLines(const Arms& a, Bitmap& cell, uint8_t value, int thickness) {
  const Lanes columns{(cell.width - thickness) / 2, thickness};
  const Lanes rows{(cell.height - thickness) / 2, thickness};
  const Painter paint{cell, value, thickness};
  // Vertical arms: their strokes' sides are left (first) and right (second).
  DrawArm(paint, true, true, a.up, a.down, a.left, a.right, columns, rows, cell.height);
  DrawArm(paint, true, false, a.down, a.up, a.left, a.right, columns, rows, cell.height);
  // Horizontal arms: their strokes' sides are up (first) and down (second).
  DrawArm(paint, false, true, a.left, a.right, a.up, a.down, rows, columns, cell.width);
  DrawArm(paint, false, false, a.right, a.left, a.up, a.down, rows, columns, cell.width);
}

// Light, medium and dark shade: a quarter, half and three quarters of the pixels, in the
// PC's patterns (the dark shade is the light one inverted).
bool Shade(uint8_t code, int x, int y) {
  const bool light = x % 4 == (y % 2 == 0 ? 2 : 0);
  switch (code) {
    case 0xB0:
      return light;
    case 0xB1:
      return (x + y) % 2 == 1;
    default:
      return !light;
  }
}

}  // namespace

bool IsBoxDrawingCode(uint8_t code) {
  return code >= 0xB0 && code <= 0xDF;
}

Bitmap DrawBoxCharacter(uint8_t code, int width, int height, uint8_t value) {
  if (!IsBoxDrawingCode(code) || width < 3 || height < 3) return Bitmap();
  Bitmap cell(width, height);
  for (const Arms& a : kLines) {
    if (a.code != code) continue;
    // Thicker strokes for large cells, as long as a double line still fits.
    int thickness = std::max(1, (std::min(width, height * 2 / 3) + 4) / 16);
    while (thickness > 1 && 3 * thickness > std::min(width, height))
      --thickness;
    DrawLines(a, cell, value, thickness);
    return cell;
  }
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      bool ink = false;
      switch (code) {
        case 0xB0:
        case 0xB1:
        case 0xB2:
          ink = Shade(code, x, y);
          break;
        case 0xDB:
          ink = true;
          break;
        case 0xDC:
          ink = y >= height / 2;
          break;
        case 0xDD:
          ink = x < width / 2;
          break;
        case 0xDE:
          ink = x >= width / 2;
          break;
        case 0xDF:
          ink = y < height / 2;
          break;
      }
      if (ink) cell.Set(x, y, value);
    }
  }
  return cell;
}

}  // namespace glyffont
