/*
 * Turns glyph coverage and masks into shaded pixel art, one effect a function. Each takes a
 * Placed, an image with the position of its top left corner, and returns a new one, reading from
 * the input so that freshly set pixels do not feed the effect. Pixel value 0 is empty. Effects
 * that need room enlarge the canvas through Grown, which shifts the position so the ink stays
 * where it was. Neighbour tests step over the edges and rely on At giving 0 there.
 */
#include "tools/glyffont/glyph_art.h"

namespace glyffont {

namespace {

bool Ink(const Placed& p, int x, int y) {
  return p.image.At(x, y) != 0;
}

// An empty canvas grown by the given margins around p.
Placed Grown(const Placed& p, int left, int top, int right, int bottom) {
  Placed out;
  out.image = Bitmap(p.image.width + left + right, p.image.height + top + bottom);
  out.x = p.x - left;
  out.y = p.y - top;
  return out;
}

}  // namespace

Placed QuantiseLevels(const Placed& coverage, const std::vector<uint8_t>& levels) {
  Placed out = coverage;
  const unsigned n = unsigned(levels.size());
  for (uint8_t& v : out.image.pixels) {
    // Rounds to the nearest level. With three levels, 42 gives 253 / 255 = 0, 43 gives 256 / 255 =
    // 1 and 255 gives 3. With no levels the result is 0 throughout, so levels is not indexed.
    unsigned level = (unsigned(v) * n + 127) / 255;  // 0..n
    v = level == 0 ? 0 : levels[level - 1];
  }
  return out;
}

Placed Solid(const Placed& mask, uint8_t value) {
  Placed out = mask;
  for (uint8_t& v : out.image.pixels)
    v = v ? value : 0;
  return out;
}

Placed AddShadow(const Placed& ink, uint8_t value) {
  // Growing right and down alone keeps x and y the same in both images.
  Placed out = Grown(ink, 0, 0, 1, 1);
  for (int y = 0; y < out.image.height; ++y) {
    for (int x = 0; x < out.image.width; ++x) {
      uint8_t v = ink.image.At(x, y);
      if (v) {
        out.image.Set(x, y, v);
      } else if (Ink(ink, x - 1, y - 1)) {
        out.image.Set(x, y, value);
      }
    }
  }
  return out;
}

Placed AddOutline(const Placed& ink, uint8_t value) {
  Placed out = Grown(ink, 1, 1, 1, 1);
  for (int y = 0; y < out.image.height; ++y) {
    for (int x = 0; x < out.image.width; ++x) {
      const int sx = x - 1, sy = y - 1;  // the same pixel in ink's image
      uint8_t v = ink.image.At(sx, sy);
      if (v) {
        out.image.Set(x, y, v);
        continue;
      }
      bool near = false;
      // Looks at all eight neighbours, so corners are outlined too; the centre is known to be
      // empty.
      for (int dy = -1; dy <= 1 && !near; ++dy) {
        for (int dx = -1; dx <= 1 && !near; ++dx)
          near = Ink(ink, sx + dx, sy + dy);
      }
      if (near) out.image.Set(x, y, value);
    }
  }
  return out;
}

Placed Bevel(const Placed& mask) {
  Placed out = mask;
  for (int y = 0; y < mask.image.height; ++y) {
    for (int x = 0; x < mask.image.width; ++x) {
      if (!Ink(mask, x, y)) continue;
      uint8_t v = 2;
      // The lit edges are tested first, so a stroke one pixel wide becomes 3 rather than 1.
      if (!Ink(mask, x - 1, y) || !Ink(mask, x, y - 1)) {
        v = 3;
      } else if (!Ink(mask, x + 1, y) || !Ink(mask, x, y + 1)) {
        v = 1;
      }
      out.image.Set(x, y, v);
    }
  }
  return out;
}

Placed Extrude(const Placed& mask, int depth) {
  Placed out = Grown(mask, 0, 0, depth, depth);
  for (int y = 0; y < out.image.height; ++y) {
    for (int x = 0; x < out.image.width; ++x) {
      if (Ink(mask, x, y)) {
        out.image.Set(x, y, !Ink(mask, x - 1, y) || !Ink(mask, x, y - 1) ? 3 : 2);
        continue;
      }
      // Looks back along the diagonal: with depth 2, a lone pixel at 0,0 puts 1 at 1,1 and 2,2.
      // The face was handled above, so the side does not cover it.
      for (int k = 1; k <= depth; ++k) {
        if (Ink(mask, x - k, y - k)) {
          out.image.Set(x, y, 1);
          break;
        }
      }
    }
  }
  return out;
}

Placed Trim(const Placed& image) {
  const Bitmap& b = image.image;
  int x0 = b.width, y0 = b.height, x1 = -1, y1 = -1;
  for (int y = 0; y < b.height; ++y) {
    for (int x = 0; x < b.width; ++x) {
      if (!b.At(x, y)) continue;
      if (x < x0) x0 = x;
      if (x > x1) x1 = x;
      if (y < y0) y0 = y;
      if (y > y1) y1 = y;
    }
  }
  Placed out;
  // No ink was found: the image stays empty but keeps its position.
  if (x1 < 0) {
    out.x = image.x;
    out.y = image.y;
    return out;
  }
  out.image = Bitmap(x1 - x0 + 1, y1 - y0 + 1);
  // Moves the corner by what was cut off: ink in columns 2 to 5 gives a width of 4 and x grows by
  // 2.
  out.x = image.x + x0;
  out.y = image.y + y0;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x)
      out.image.Set(x - x0, y - y0, b.At(x, y));
  }
  return out;
}

}  // namespace glyffont
