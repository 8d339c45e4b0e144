// The pixel work of generic operations, for a screen whose device operations are the
// library's own (see OwnDevice in screen/engine/device_engine.h): each gives exactly the
// pixels that the generic operation's calls of PutPixel would give, clipped as PutPixel
// clips (coordinates as unsigned 16-bit values against maxX and maxY), but reaches them
// through an access directly.
#pragma once

#include <bit>
#include <cstdint>

#include <glyf/screen/engine/device_clip.h>
#include <glyf/screen/engine/device_engine.h>
#include <glyf/screen/shape_math.h>

namespace glyf {

// The Circle stepping: plot(x, y) for each step, x growing from 0, y falling from radius.
template <class Plot>
void CircleSteps(int16_t radius, Plot&& plot) {
  int32_t x = 0;
  int32_t y = radius;
  int32_t d = 2 - 2 * y;
  while (y >= 0) {
    plot(x, y);
    if (d + y > 0) {
      --y;
      d -= 2 * y + 1;
    }
    if (x > d) {
      ++x;
      d += 2 * x + 1;
    }
  }
}

// Circle's pixels. In banked memory the four symmetric points of a step lie in rows far
// apart, so there each quarter is plotted on its own: its offsets move one way, and the
// window moves once per bank instead of for nearly every pixel.
template <class W>
void PlotCircle(const Screen& s, W& w, int16_t cx, int16_t cy, int16_t radius, uint8_t value) {
  if (s.selector == 0) return;
  w.Open(RowOffset(s, 0, 0), RowOffset(s, s.maxX, s.maxY));
  const uint32_t maxX = s.maxX, maxY = s.maxY;
  auto put = [&](int32_t x, int32_t y) {
    if (!IsCoordinate(x) || !IsCoordinate(y)) return;
    const uint16_t column = uint16_t(x), row = uint16_t(y);
    if (column > maxX || row > maxY) return;
    w.Put(RowOffset(s, column, row), value);
  };
  if constexpr (W::kBanked) {
    for (int32_t quarter = 0; quarter < 4; ++quarter) {
      const int32_t sx = quarter < 2 ? 1 : -1, sy = quarter % 2 == 0 ? 1 : -1;
      CircleSteps(radius, [&](int32_t x, int32_t y) { put(cx + sx * x, cy + sy * y); });
    }
  } else {
    CircleSteps(radius, [&](int32_t x, int32_t y) {
      put(cx + x, cy + y);
      put(cx + x, cy - y);
      put(cx - x, cy + y);
      put(cx - x, cy - y);
    });
  }
  w.FinishPixel();
}

// A DPF cell: the set bits of each row, the row through one pointer when the whole cell
// row is visible and the access gives one.
template <class W>
void DrawBitGlyph(const Screen& s, W& w, const BitGlyph& g) {
  if (s.selector == 0 || g.width == 0) return;
  w.Open(RowOffset(s, 0, 0), RowOffset(s, s.maxX, s.maxY));
  const uint32_t rowBytes = (uint32_t(g.width) + 7) / 8;
  const uint16_t x0 = uint16_t(g.x);
  const uint32_t maxX = s.maxX;
  const bool columnsInside = uint32_t(x0) + g.width - 1 <= maxX;
  const uint8_t colour = g.colour;
  const uint8_t* byte = g.bytes;
  uint32_t left = g.available;
  for (uint32_t r = 0; r < g.rows && left > 0; ++r) {
    const uint32_t n = rowBytes < left ? rowBytes : left;
    const uint16_t row = uint16_t(uint16_t(g.y) + r);
    if (row <= s.maxY) {
      const uint32_t line = s.rows[row];
      uint8_t* p = columnsInside ? w.Span(line + x0, g.width) : nullptr;
      for (uint32_t j = 0; j < n; ++j) {
        const uint32_t k = j * 8;
        uint32_t bits = byte[j];
        if (g.width - k < 8) bits &= 0xFFu << (8 - (g.width - k)) & 0xFFu;  // past the width
        while (bits != 0) {
          const uint32_t bit = uint32_t(std::countl_zero(uint8_t(bits)));
          const uint32_t column = k + bit;
          if (p) {
            p[column] = colour;
          } else {
            const uint16_t c = uint16_t(x0 + column);
            if (c <= maxX) w.Put(line + c, colour);
          }
          bits &= ~(0x80u >> bit);
        }
      }
    }
    byte += n;
    left -= n;
    if (n < rowBytes) break;  // the glyph data ends inside this row
  }
  w.FinishPixel();
}

// A BMF glyph: the non-zero pixels of each row in their mapped colours.
template <class W>
void DrawByteGlyph(const Screen& s, W& w, const ByteGlyph& g) {
  if (s.selector == 0 || g.size == 0 || g.width == 0) return;
  w.Open(RowOffset(s, 0, 0), RowOffset(s, s.maxX, s.maxY));
  const uint16_t x0 = uint16_t(g.x);
  const uint32_t maxX = s.maxX;
  const bool columnsInside = uint32_t(x0) + g.width - 1 <= maxX;
  const uint8_t* pixel = g.pixels;
  const uint8_t* const end = pixel + g.size;
  const uint8_t* const colours = g.colours;
  for (uint32_t r = 0; pixel != end; ++r) {
    const uint32_t columns = uint32_t(end - pixel) < g.width ? uint32_t(end - pixel) : g.width;
    const uint16_t row = uint16_t(uint16_t(g.y) + r);
    if (row <= s.maxY) {
      const uint32_t line = s.rows[row];
      uint8_t* p = columnsInside ? w.Span(line + x0, columns) : nullptr;
      for (uint32_t k = 0; k < columns; ++k) {
        const uint8_t v = pixel[k];
        if (v == 0) continue;
        if (p) {
          p[k] = colours[v];
        } else {
          const uint16_t c = uint16_t(x0 + k);
          if (c <= maxX) w.Put(line + c, colours[v]);
        }
      }
    }
    pixel += columns;
  }
  w.FinishPixel();
}

}  // namespace glyf
