// The pixel work of generic operations, for a screen whose device operations are the
// library's own (see OwnDevice in screen/engine/device_engine.h): each gives exactly the
// pixels that the generic operation's calls of PutPixel would give, clipped as PutPixel
// clips (coordinates as unsigned 16-bit values against maxX and maxY), but reaches them
// through an access directly.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include <glyf/screen/engine/device_clip.h>
#include <glyf/screen/engine/device_engine.h>
#include <glyf/screen/shape_math.h>

namespace glyf {

// Circle's pixels. In banked memory the four symmetric points of a step lie in rows far
// apart, so there the points of up to kCircleChunk steps are gathered per quarter and each
// quarter is then written on its own: its offsets move one way, and the window moves about
// once per bank instead of for nearly every pixel.
constexpr int32_t kCircleChunk = 256;

template <class W>
void PlotCircle(const Screen& s, W& w, int16_t cx, int16_t cy, int16_t radius, uint8_t value) {
  if (s.selector == 0) return;
  w.Open(RowOffset(s, 0, 0), RowOffset(s, s.maxX, s.maxY));
  const uint32_t maxX = s.maxX, maxY = s.maxY;
  // The offset of point (x, y), false when PutPixel would leave it out.
  auto offsetOf = [&](int32_t x, int32_t y, uint32_t& at) {
    if (!IsCoordinate(x) || !IsCoordinate(y)) return false;
    const uint16_t column = uint16_t(x), row = uint16_t(y);
    if (column > maxX || row > maxY) return false;
    at = RowOffset(s, column, row);
    return true;
  };
  auto pen = w.MakePen();
  if constexpr (W::kBanked) {
    // Quarters 0 (right, below) and 1 (right, above) as gathered, 2 (left, below) and 3
    // (left, above) backwards: right-below up to the centre row, left-above on up to the
    // top, right-above down to the centre row, left-below on down to the bottom. The
    // window follows that path through the banks.
    uint32_t q0[kCircleChunk], q1[kCircleChunk], q2[kCircleChunk], q3[kCircleChunk];
    size_t n0 = 0, n1 = 0, n2 = 0, n3 = 0, steps = 0;
    auto flush = [&] {
      for (size_t i = 0; i < n0; ++i)
        pen.Put(q0[i], value);
      for (size_t i = n3; i-- > 0;)
        pen.Put(q3[i], value);
      for (size_t i = 0; i < n1; ++i)
        pen.Put(q1[i], value);
      for (size_t i = n2; i-- > 0;)
        pen.Put(q2[i], value);
      n0 = n1 = n2 = n3 = steps = 0;
    };
    CircleSteps(radius, [&](int32_t x, int32_t y) {
      uint32_t at;
      if (offsetOf(cx + x, cy + y, at)) q0[n0++] = at;
      if (offsetOf(cx + x, cy - y, at)) q1[n1++] = at;
      if (offsetOf(cx - x, cy + y, at)) q2[n2++] = at;
      if (offsetOf(cx - x, cy - y, at)) q3[n3++] = at;
      if (++steps == size_t(kCircleChunk)) flush();
    });
    flush();
  } else {
    auto put = [&](int32_t x, int32_t y) {
      uint32_t at;
      if (offsetOf(x, y, at)) pen.Put(at, value);
    };
    CircleSteps(radius, [&](int32_t x, int32_t y) {
      put(cx + x, cy + y);
      put(cx + x, cy - y);
      put(cx - x, cy + y);
      put(cx - x, cy - y);
    });
  }
  w.FinishPixel();
}

// Byte masks of the bits of a DPF row byte: byte i of entry b is FFh when bit 7 - i of b is
// set (little-endian, so byte i is the pixel at column i).
struct BitMasks {
  uint64_t of[256];
  constexpr BitMasks() : of() {
    for (int b = 0; b < 256; ++b)
      for (int i = 0; i < 8; ++i)
        if (b & (0x80 >> i)) of[b] |= uint64_t(0xFF) << (8 * i);
  }
};
inline constexpr BitMasks kBitMasks{};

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
  const uint64_t colours8 = 0x0101010101010101ull * colour;
  const bool rewrite = w.Rewritable();
  auto pen = w.MakePen();
  const uint8_t* byte = g.bytes;
  uint32_t left = g.available;
  const uint16_t y0 = uint16_t(g.y);
  if (!W::kBanked && rewrite && g.width <= 8 && uint32_t(x0) + 7 <= maxX &&
      uint32_t(y0) + g.rows - 1 <= s.maxY) {
    // A cell of one byte per row wholly on a host surface, with room for eight columns:
    // one store per row, rows a pitch apart through one pointer.
    const uint32_t n = g.rows < left ? g.rows : left;
    const uint32_t keep = 0xFFu << (8 - g.width) & 0xFFu;  // the columns of the cell
    const uint32_t pitch = s.width;
    uint8_t* p = w.Span(RowOffset(s, x0, y0), 8);
    for (uint32_t r = 0; r < n; ++r, p += pitch) {
      const uint64_t mask = kBitMasks.of[byte[r] & keep];
      uint64_t old;
      std::memcpy(&old, p, 8);
      old = (old & ~mask) | (colours8 & mask);
      std::memcpy(p, &old, 8);
    }
    w.FinishPixel();
    return;
  }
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
        // (In banked memory the eight bytes must also lie in the bank the window shows.)
        if (p && rewrite && uint32_t(x0) + k + 7 <= maxX &&
            (!W::kBanked || ((line + x0 + k) & 0xFFFF) <= 0x10000 - 8)) {
          // Eight columns inside the row: the set ones take the colour in one store.
          const uint64_t mask = kBitMasks.of[bits];
          uint64_t old;
          std::memcpy(&old, p + k, 8);
          old = (old & ~mask) | (colours8 & mask);
          std::memcpy(p + k, &old, 8);
          continue;
        }
        while (bits != 0) {
          const uint32_t bit = uint32_t(std::countl_zero(uint8_t(bits)));
          const uint32_t column = k + bit;
          if (p) {
            p[column] = colour;
          } else {
            const uint16_t c = uint16_t(x0 + column);
            if (c <= maxX) pen.Put(line + c, colour);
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
  const bool rewrite = w.Rewritable();
  auto pen = w.MakePen();
  for (uint32_t r = 0; pixel != end; ++r) {
    const uint32_t columns = uint32_t(end - pixel) < g.width ? uint32_t(end - pixel) : g.width;
    const uint16_t row = uint16_t(uint16_t(g.y) + r);
    if (row <= s.maxY) {
      const uint32_t line = s.rows[row];
      uint8_t* p = columnsInside ? w.Span(line + x0, columns) : nullptr;
      if (p && rewrite) {
        // Transparent pixels are rewritten with their own value: no branch per pixel.
        for (uint32_t k = 0; k < columns; ++k) {
          const uint8_t v = pixel[k];
          p[k] = v ? colours[v] : p[k];
        }
        pixel += columns;
        continue;
      }
      for (uint32_t k = 0; k < columns; ++k) {
        const uint8_t v = pixel[k];
        if (v == 0) continue;
        if (p) {
          p[k] = colours[v];
        } else {
          const uint16_t c = uint16_t(x0 + k);
          if (c <= maxX) pen.Put(line + c, colours[v]);
        }
      }
    }
    pixel += columns;
  }
  w.FinishPixel();
}

}  // namespace glyf
