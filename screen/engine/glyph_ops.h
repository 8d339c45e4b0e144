// The glyphs of a line of text, for a screen whose device operations are the library's own
// (see OwnDevice in screen/engine/device_engine.h): DPF cells, BMF glyphs and BLF sprites,
// a whole text per call. Each gives exactly the pixels that the font's calls through the
// table would give (PutPixel for DPF and BMF, clipped with coordinates as unsigned 16-bit
// values against maxX and maxY; PutSprite for BLF), but the surface is reached once per
// text, each glyph is clipped once, and its rows are stored through one pointer each.
//
// Pixels of one glyph row are stored a group of eight at a time where the access allows
// reading them back (Rewritable): the eight bytes under the group are read, the glyph's
// pixels merged in, and the eight written back, so a transparent pixel keeps its value.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include <glyf/screen/engine/device_clip.h>
#include <glyf/screen/engine/device_engine.h>
#include <glyf/screen/engine/glyph_row_cache.h>
#include <glyf/screen/engine/sprite_walk.h>
#include <glyf/screen/sprite.h>

// Builds optimised for size (the browser pages) keep one form of the DPF cell row store and
// store banked text through the general paths only.
#if defined(__OPTIMIZE_SIZE__)
#define GLYF_TEXT_ROW_STORES 0
#else
#define GLYF_TEXT_ROW_STORES 1
#endif

namespace glyf {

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

constexpr uint64_t kEveryByte = 0x0101010101010101ull;

// Bytes of one bank of banked video memory (as the bank window shows them).
constexpr uint32_t kTextBankBytes = 0x10000;

inline uint64_t Load8(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}
inline void Store8(uint8_t* p, uint64_t v) {
  std::memcpy(p, &v, 8);
}
// The eight bytes at p with the bytes of mask taking those of value.
inline void Merge8(uint8_t* p, uint64_t value, uint64_t mask) {
  Store8(p, (Load8(p) & ~mask) | (value & mask));
}

// The bytes of a DPF row byte: FFh for each set bit, keeping only the columns of the cell
// (keep: the row byte's bits that lie inside the width).
inline uint64_t BitMask(uint32_t bits) {
  return kBitMasks.of[bits & 0xFF];
}
// The set bits of a row byte stored one by one from the leftmost, through p.
inline void StoreBits(uint8_t* p, uint32_t bits, uint8_t colour) {
  while (bits != 0) {
    const uint32_t bit = uint32_t(std::countl_zero(uint8_t(bits)));
    p[bit] = colour;
    bits &= ~(0x80u >> bit);
  }
}

// One pointer per glyph row: the host access's bytes from the opened range, or the bank
// window's through the writer, which keeps the bank it shows (a window pointer is asked
// for again after anything else may have moved the window).
template <class W, bool kBanked = W::kBanked>
class GlyphRows {
 public:
  GlyphRows(const Screen& s, W& w) : first_(RowOffset(s, 0, 0)), base_(w.Span(first_, 1)) {}
  // n bytes from linear offset at (inside the opened range): always one pointer here.
  uint8_t* Span(uint32_t at, uint32_t) const { return base_ + (at - first_); }

 private:
  uint32_t first_;
  uint8_t* base_;
};

template <class W>
class GlyphRows<W, true> {
 public:
  GlyphRows(const Screen&, W& w) : w_(w) {}
  // n bytes from linear offset at when they lie in one bank that can be shown, else nullptr.
  uint8_t* Span(uint32_t at, uint32_t n) { return w_.Span(at, n); }

 private:
  W& w_;
};

// The row bits of byte j of a DPF cell row of width columns, those past the width cleared.
inline uint32_t CellBits(const uint8_t* row, uint32_t j, uint32_t width) {
  uint32_t bits = row[j];
  const uint32_t k = j * 8;
  if (width - k < 8) bits &= 0xFFu << (8 - (width - k)) & 0xFFu;
  return bits;
}

// One DPF cell through the pen, pixel by pixel as PutPixel clips (columns and rows as
// unsigned 16-bit values against maxX and maxY): any cell, cut where its data ends.
template <class Pen>
__attribute__((noinline)) void DrawBitCellByPixels(const Screen& s, Pen& pen, const TextGlyph& g,
                                                   int16_t y, uint32_t rows, uint8_t colour) {
  const uint32_t rowBytes = (uint32_t(g.width) + 7) / 8;
  const uint8_t* byte = g.bytes;
  uint32_t left = g.available;
  const uint16_t x0 = uint16_t(g.x);
  for (uint32_t r = 0; r < rows && left > 0; ++r) {
    const uint32_t n = rowBytes < left ? rowBytes : left;
    const uint16_t row = uint16_t(uint16_t(y) + r);
    if (row <= s.maxY) {
      const uint32_t line = s.rows[row];
      for (uint32_t j = 0; j < n; ++j) {
        uint32_t bits = CellBits(byte, j, g.width);
        while (bits != 0) {
          const uint32_t bit = uint32_t(std::countl_zero(uint8_t(bits)));
          const uint16_t c = uint16_t(x0 + j * 8 + bit);
          if (c <= s.maxX) pen.Put(line + c, colour);
          bits &= ~(0x80u >> bit);
        }
      }
    }
    byte += n;
    left -= n;
    if (n < rowBytes) break;  // the glyph data ends inside this row
  }
}

// The rows of a DPF text that are drawn: cell row cellRow[i] lies at offset line[i] (from
// the start of the memory the rows are stored through) plus the cell's column.
struct BitTextRows {
  uint32_t count = 0;
  uint32_t line[256];
  uint8_t cellRow[256];
};

// The cells listed, rows as listed, stored through window; every group of eight columns
// of every listed row lies there.
template <bool kRewrite>
__attribute__((noinline)) void StoreBitCells(uint8_t* window, const BitTextRows& rows,
                                             const TextGlyph* glyphs, const uint8_t* cells,
                                             uint32_t cellCount, uint8_t colour) {
  const uint64_t colours8 = kEveryByte * colour;
  const uint32_t n = rows.count;
  for (uint32_t c = 0; c < cellCount; ++c) {
    const TextGlyph& g = glyphs[cells[c]];
    const uint32_t x = uint16_t(g.x), width = g.width;
    const uint8_t* bytes = g.bytes;
    if (width <= 8) {
      const uint32_t keep = 0xFFu << (8 - width) & 0xFFu;
      for (uint32_t i = 0; i < n; ++i) {
        uint8_t* p = window + (rows.line[i] + x);
        const uint32_t bits = bytes[rows.cellRow[i]] & keep;
        if constexpr (kRewrite)
          Merge8(p, colours8, BitMask(bits));
        else
          StoreBits(p, bits, colour);
      }
      continue;
    }
    const uint32_t rowBytes = (width + 7) / 8;
    for (uint32_t i = 0; i < n; ++i) {
      uint8_t* p = window + (rows.line[i] + x);
      const uint8_t* row = bytes + size_t(rows.cellRow[i]) * rowBytes;
      for (uint32_t j = 0; j < rowBytes; ++j) {
        const uint32_t bits = CellBits(row, j, width);
        if constexpr (kRewrite)
          Merge8(p + 8 * j, colours8, BitMask(bits));
        else
          StoreBits(p + 8 * j, bits, colour);
      }
    }
  }
}

// The cells that DrawBitText stores a row at a time, and the columns their groups span.
struct BitTextCells {
  uint32_t count = 0;
  uint8_t index[kMaxTextGlyphs];
  uint32_t first = 0xFFFFFFFF, last = 0;
  // Stores the cells' rows listed through window.
  template <bool kRewrite>
  void Store(uint8_t* window, const BitTextRows& rows, const BitText& t) const {
    StoreBitCells<kRewrite>(window, rows, t.glyphs, index, count, t.colour);
  }
};

// The cells' rows of a text through the bank window, bank by bank: rows.line[i] are linear
// offsets. Each pass stores the rows that lie wholly in its bank, and of a row that a bank
// end cuts the groups in that bank and the pixels of the cut group on its side. The passes
// run from the bank the window shows when the text reaches it, away from it, so that the
// next text in the same place starts where this one ended. False, storing nothing, when
// the offsets of a row wrap past 2^32 (the cells then go pixel by pixel).
template <class W>
__attribute__((noinline)) bool StoreBitCellsByBank(W& w, const BitTextRows& rows,
                                                   const BitTextCells& cells, const BitText& t,
                                                   int32_t shown, bool rewrite) {
  uint32_t low = 0xFFFFFFFF, high = 0;
  for (uint32_t i = 0; i < rows.count; ++i) {
    if (rows.line[i] + cells.last < rows.line[i] + cells.first) return false;
    const uint32_t lo = (rows.line[i] + cells.first) >> 16, hi = (rows.line[i] + cells.last) >> 16;
    if (lo < low) low = lo;
    if (hi > high) high = hi;
  }
  const bool down = shown >= 0 && int64_t(shown) - low > int64_t(high) - shown;
  uint32_t bank = down ? high : low;
  for (;;) {
    BitTextRows whole;
    uint8_t cut[256];
    uint32_t cutCount = 0;
    uint32_t next = down ? 0 : 0xFFFFFFFF;  // the next bank holding rows, if any
    bool more = false;
    const uint32_t base = bank << 16;
    for (uint32_t i = 0; i < rows.count; ++i) {
      const uint32_t lo = (rows.line[i] + cells.first) >> 16,
                     hi = (rows.line[i] + cells.last) >> 16;
      if (down ? hi < bank : lo > bank) {
        const uint32_t b = down ? hi : lo;
        if (!more || (down ? b > next : b < next)) next = b;
        more = true;
        continue;
      }
      if (down ? lo > bank : hi < bank) continue;  // done in an earlier pass
      if (lo == hi) {
        whole.line[whole.count] = rows.line[i] - base;
        whole.cellRow[whole.count++] = rows.cellRow[i];
        continue;
      }
      cut[cutCount++] = uint8_t(i);
      const uint32_t b = down ? bank - 1 : bank + 1;
      if (down ? lo < bank : hi > bank) {
        if (!more || (down ? b > next : b < next)) next = b;
        more = true;
      }
    }
    if (uint8_t* window = w.Window(bank)) {
      if (rewrite)
        cells.Store<true>(window, whole, t);
      else
        cells.Store<false>(window, whole, t);
      for (uint32_t k = 0; k < cutCount; ++k) {
        const uint32_t i = cut[k];
        for (uint32_t c = 0; c < cells.count; ++c) {
          const TextGlyph& g = t.glyphs[cells.index[c]];
          const uint32_t rowBytes = (uint32_t(g.width) + 7) / 8;
          const uint8_t* row = g.bytes + size_t(rows.cellRow[i]) * rowBytes;
          for (uint32_t j = 0; j < rowBytes; ++j) {
            const uint32_t at = rows.line[i] + uint16_t(g.x) + 8 * j;
            const uint32_t bits = CellBits(row, j, g.width);
            if ((at >> 16) == bank && ((at + 7) >> 16) == bank) {
              if (rewrite)
                Merge8(window + (at - base), kEveryByte * t.colour, BitMask(bits));
              else
                StoreBits(window + (at - base), bits, t.colour);
            } else {
              for (uint32_t b = 0; b < 8; ++b)
                if ((bits & (0x80u >> b)) && ((at + b) >> 16) == bank)
                  window[(at + b) & 0xFFFF] = t.colour;
            }
          }
        }
      }
    }
    if (!more) return true;
    bank = next;
  }
}

// The commonest line of DPF cells: every row on the surface, every cell whole in the glyph
// data and with room for its groups of eight columns. True when t is such a line; first and
// last are then the leftmost and rightmost columns its groups cover, and narrow tells whether
// every cell is one byte a row.
inline bool WholeCells(const Screen& s, const BitText& t, uint32_t& first, uint32_t& last,
                       bool& narrow) {
  const uint32_t rows = t.rows, y0 = uint16_t(t.y), maxX = s.maxX;
  if (rows == 0 || y0 + rows - 1 > s.maxY) return false;
  first = 0xFFFFFFFF, last = 0;
  narrow = true;
  const TextGlyph* const glyphs = t.glyphs;
  for (uint32_t i = 0; i < t.count; ++i) {
    const TextGlyph& g = glyphs[i];
    const uint32_t x = uint16_t(g.x), width = g.width;
    uint32_t end = x + 7;
    if (width - 1u < 8) {
      if (end > maxX || g.available < rows) return false;
    } else {
      const uint32_t rowBytes = (width + 7) / 8;
      end = x + 8 * rowBytes - 1;
      if (width == 0 || end > maxX || g.available < rowBytes * rows) return false;
      narrow = false;
    }
    if (x < first) first = x;
    if (end > last) last = end;
  }
  return true;
}

// The bits of a row byte inside a width of 1 to 8 columns.
inline constexpr uint8_t kCellKeep[9] = {0, 0x80, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC, 0xFE, 0xFF};

// Cell rows r0..r1 - 1 of a line of whole cells (see WholeCells), a merged word per group of
// eight columns: group j of the cell at column x in cell row r is at rowAt[r] + (x - left) +
// 8 * j, rowAt[r] pointing at column left of screen row y + r in the memory the rows are
// stored through (the host bytes, or one bank's window). kNarrow: every cell is one byte a
// row.
template <bool kNarrow>
inline void StoreCellRows(uint8_t* const* rowAt, uint32_t left, const BitText& t, uint32_t r0,
                          uint32_t r1) {
  // The text's fields as locals: the stores below may alias any memory.
  const uint64_t colours8 = kEveryByte * t.colour;
  const TextGlyph* const glyphs = t.glyphs;
  const uint32_t count = t.count;
  for (uint32_t i = 0; i < count; ++i) {
    const TextGlyph& g = glyphs[i];
    const uint32_t width = g.width;
    const size_t dx = uint32_t(uint16_t(g.x)) - left;
    const uint8_t* bytes = g.bytes;
    if (!kNarrow && width > 8) {
      const uint32_t rowBytes = (width + 7) / 8;
      for (uint32_t r = r0; r < r1; ++r) {
        uint8_t* const p = rowAt[r] + dx;
        const uint8_t* const row = bytes + size_t(r) * rowBytes;
        for (uint32_t j = 0; j < rowBytes; ++j)
          Merge8(p + 8 * j, colours8, BitMask(CellBits(row, j, width)));
      }
      continue;
    }
    const uint32_t keep = kCellKeep[width];
    auto row = [&](uint32_t r) { Merge8(rowAt[r] + dx, colours8, BitMask(bytes[r] & keep)); };
    uint32_t r = r0;
    for (; r + 4 <= r1; r += 4) {  // four rows a step: the passes of a bank often have four
      row(r);
      row(r + 1);
      row(r + 2);
      row(r + 3);
    }
    for (; r < r1; ++r)
      row(r);
  }
}

// StoreCellRows out of line, for the banked passes: the row loops keep their values in
// registers instead of sharing them with the passes around.
template <bool kNarrow>
__attribute__((noinline)) void StoreCellBankRows(uint8_t* const* rowAt, uint32_t left,
                                                 const BitText& t, uint32_t r0, uint32_t r1) {
  StoreCellRows<kNarrow>(rowAt, left, t, r0, r1);
}

// Cell rows r0..r0 + n - 1 of a line of whole cells whose rows lie pitch bytes apart, through
// window (one bank's bytes): row r0 of the cell at column x at window + (from + x), a merged
// word per group of eight columns (from, as a size_t, wraps below 0 when row r0 starts in
// the window before column 0's place). Out of line, as StoreCellBankRows.
template <bool kNarrow>
__attribute__((noinline)) void StorePitchedCellRows(uint8_t* window, size_t from, size_t pitch,
                                                    const BitText& t, uint32_t r0, uint32_t n) {
  // The text's fields as locals: the stores below may alias any memory.
  const uint64_t colours8 = kEveryByte * t.colour;
  const TextGlyph* g = t.glyphs;
  const TextGlyph* const end = g + t.count;
  for (; g != end; ++g) {
    const uint32_t width = g->width;
    uint8_t* p = window + (from + uint16_t(g->x));
    if (!kNarrow && width > 8) {
      const uint32_t rowBytes = (width + 7) / 8;
      const uint8_t* row = g->bytes + size_t(r0) * rowBytes;
      for (uint32_t k = 0; k < n; ++k, p += pitch, row += rowBytes)
        for (uint32_t j = 0; j < rowBytes; ++j)
          Merge8(p + 8 * j, colours8, BitMask(CellBits(row, j, width)));
      continue;
    }
    const uint32_t keep = kCellKeep[width];
    const uint8_t* const bytes = g->bytes + r0;
    uint32_t k = 0;
    for (; k + 4 <= n; k += 4, p += 4 * pitch) {  // four rows a step, as StoreCellRows
      Merge8(p, colours8, BitMask(bytes[k] & keep));
      Merge8(p + pitch, colours8, BitMask(bytes[k + 1] & keep));
      Merge8(p + 2 * pitch, colours8, BitMask(bytes[k + 2] & keep));
      Merge8(p + 3 * pitch, colours8, BitMask(bytes[k + 3] & keep));
    }
    for (; k < n; ++k, p += pitch)
      Merge8(p, colours8, BitMask(bytes[k] & keep));
  }
}

// StorePitchedCellRows for cells of one byte a row, kN rows a pass (as many as a bank's pass
// of a line of cells up to 16 rows high takes): every row of a cell stored straight, without
// a loop over the rows.
template <uint32_t kN>
__attribute__((noinline)) void StoreNarrowCellRows(uint8_t* window, size_t from, size_t pitch,
                                                   const BitText& t, uint32_t r0) {
  const uint64_t colours8 = kEveryByte * t.colour;
  const TextGlyph* g = t.glyphs;
  const TextGlyph* const end = g + t.count;
  for (; g != end; ++g) {
    uint8_t* p = window + (from + uint16_t(g->x));
    const uint8_t* const bytes = g->bytes + r0;
    const uint32_t keep = kCellKeep[g->width];
#pragma GCC unroll 16
    for (uint32_t k = 0; k < kN; ++k, p += pitch)
      Merge8(p, colours8, BitMask(bytes[k] & keep));
  }
}

using NarrowCellRows = void (*)(uint8_t*, size_t, size_t, const BitText&, uint32_t);
template <uint32_t... kN>
constexpr auto NarrowCellRowsOf(std::integer_sequence<uint32_t, kN...>) {
  return std::array<NarrowCellRows, sizeof...(kN)>{{&StoreNarrowCellRows<kN + 1>...}};
}
// StoreNarrowCellRows<n> at n - 1, for 1 to 16 rows.
inline constexpr auto kNarrowCellRows =
    NarrowCellRowsOf(std::make_integer_sequence<uint32_t, 16>());

// A line of whole cells on host memory that may be read back (base: the bytes of the first
// row's offset); false, storing nothing, for any other line.
inline bool DrawWholeCells(const Screen& s, uint8_t* base, const BitText& t) {
  uint32_t first, last;
  bool narrow;
  if (!WholeCells(s, t, first, last, narrow)) return false;
  const uint32_t* const line = s.rows + uint16_t(t.y);
  const uint32_t top = s.rows[0];
  uint8_t* rowAt[256];
  for (uint32_t r = 0; r < t.rows; ++r)
    rowAt[r] = base + (line[r] - top);
  if constexpr (GLYF_TEXT_ROW_STORES) {
    if (narrow) {
      StoreCellRows<true>(rowAt, 0, t, 0, t.rows);
      return true;
    }
  }
  StoreCellRows<false>(rowAt, 0, t, 0, t.rows);
  return true;
}

// Cell row r of a line of whole cells, at linear offset line, cut by a bank end: the groups
// that lie in the bank from linear offset bankFirst (whose bytes window shows) as merged
// words, the bytes of the cut group on the bank's side one by one.
__attribute__((noinline, cold)) inline void StoreCutCellRow(uint8_t* window, uint32_t bankFirst,
                                                            uint32_t line, const BitText& t,
                                                            uint32_t r) {
  const uint64_t colours8 = kEveryByte * t.colour;
  for (uint32_t i = 0; i < t.count; ++i) {
    const TextGlyph& g = t.glyphs[i];
    const uint32_t width = g.width, rowBytes = (width + 7) / 8;
    const uint8_t* const row = g.bytes + size_t(r) * rowBytes;
    for (uint32_t j = 0; j < rowBytes; ++j) {
      // Wraps (as an unsigned value) when the group starts before the bank.
      const uint32_t at = line + uint16_t(g.x) + 8 * j - bankFirst;
      const uint64_t mask = BitMask(CellBits(row, j, width));
      if (at <= kTextBankBytes - 8) {
        Merge8(window + at, colours8, mask);
        continue;
      }
      for (uint32_t k = 0; k < 8; ++k)
        if (((mask >> (8 * k)) & 1) && at + k < kTextBankBytes) window[at + k] = t.colour;
    }
  }
}

// The rows of a line of whole cells as the row table gives them (any order of offsets that
// never decrease): row r at linear offset Line(r).
struct TableCellRows {
  const uint32_t* line;
  uint32_t Line(uint32_t r) const { return line[r]; }
  // Cell rows r0..r1 - 1, wholly in bank (window: its bytes), column first of each row at
  // its place in the window.
  template <bool kNarrow>
  void Store(uint8_t* window, uint32_t bank, uint32_t first, const BitText& t, uint32_t r0,
             uint32_t r1) const {
    uint8_t* rowAt[256];
    const uint32_t from = (bank << 16) - first;
    for (uint32_t r = r0; r < r1; ++r)
      rowAt[r] = window + (line[r] - from);
    StoreCellBankRows<kNarrow>(rowAt, first, t, r0, r1);
  }
};

// The passes of a line of whole cells through the bank window, bank by bank from the bank the
// window shows (shown, -1 for none), away from it: the rows wholly in a bank through
// rows.Store, a row cut by a bank end by StoreCutCellRow on each side. The rows' offsets
// never decrease and their groups (columns first to last) do not pass 2^32.
template <class W>
__attribute__((noinline)) void StoreWholeCellsByBank(W& w, const BitText& t,
                                                     const TableCellRows& rows, uint32_t first,
                                                     uint32_t last, bool narrow, int32_t shown) {
  const uint32_t count = t.rows;
  // Row r spans banks lo(r) to hi(r), at most one apart; both never decrease with r.
  auto lo = [&](uint32_t r) { return (rows.Line(r) + first) >> 16; };
  auto hi = [&](uint32_t r) { return (rows.Line(r) + last) >> 16; };
  // Rows r0..r1 - 1 of bank, wholly in it.
  auto whole = [&](uint32_t bank, uint32_t r0, uint32_t r1) {
    if (r0 == r1) return;
    uint8_t* const window = w.Window(bank);
    if (!window) return;
    if (narrow)
      rows.template Store<true>(window, bank, first, t, r0, r1);
    else
      rows.template Store<false>(window, bank, first, t, r0, r1);
  };
  // The parts in bank of rows r0..r1 - 1, each cut by one of its ends.
  auto cut = [&](uint32_t bank, uint32_t r0, uint32_t r1) {
    if (uint8_t* window = w.Window(bank))
      for (uint32_t r = r0; r < r1; ++r)
        StoreCutCellRow(window, bank << 16, rows.Line(r), t, r);
  };
  if (shown >= 0 && int64_t(shown) - lo(0) > int64_t(hi(count - 1)) - shown) {
    // From the last row's bank down: its whole rows, then the rows cut by its start.
    for (uint32_t r = count; r > 0;) {
      const uint32_t bank = hi(r - 1);
      uint32_t b = r, c;
      while (b > 0 && lo(b - 1) == bank)
        --b;
      for (c = b; c > 0 && hi(c - 1) == bank;)
        --c;
      whole(bank, b, r);
      if (c < b) {
        cut(bank, c, b);
        cut(bank - 1, c, b);
      }
      r = c;
    }
  } else {
    // From the first row's bank up: its whole rows, then the rows cut by its end.
    for (uint32_t r = 0; r < count;) {
      const uint32_t bank = lo(r);
      uint32_t b = r, c;
      while (b < count && hi(b) == bank)
        ++b;
      for (c = b; c < count && lo(c) == bank;)
        ++c;
      whole(bank, r, b);
      if (c > b) {
        cut(bank, b, c);
        cut(bank + 1, b, c);
      }
      r = c;
    }
  }
}

// Rows r0..r1 - 1 of a line of whole cells pitch bytes apart, wholly in bank, row r0's column
// first at linear offset a0: through StoreNarrowCellRows for a pass of up to 16 rows of
// narrow cells, else StorePitchedCellRows.
template <bool kNarrow, class W>
__attribute__((always_inline)) inline void StorePitchedPass(W& w, const BitText& t, uint32_t bank,
                                                            uint32_t r0, uint32_t r1, uint32_t a0,
                                                            uint32_t pitch, uint32_t first) {
  if (r0 == r1) return;
  uint8_t* const window = w.Window(bank);
  if (!window) return;
  const size_t from = size_t(a0 & 0xFFFF) - first;
  if (kNarrow && r1 - r0 <= kNarrowCellRows.size())
    kNarrowCellRows[r1 - r0 - 1](window, from, pitch, t, r0);
  else
    StorePitchedCellRows<kNarrow>(window, from, pitch, t, r0, r1 - r0);
}

// A line of whole cells whose rows lie pitch bytes apart through the bank window, in the
// passes of StoreWholeCellsByBank: the groups of row r span linear offsets at + r * pitch to
// at + r * pitch + span (at: column first of the first row), none passing 2^32. Each pass's
// rows are found by stepping their offsets, with no table of rows.
template <bool kNarrow, class W>
__attribute__((noinline)) void StorePitchedCellsByBank(W& w, const BitText& t, uint32_t at,
                                                       uint32_t pitch, uint32_t first,
                                                       uint32_t span, int32_t shown) {
  const uint32_t n = t.rows;
  // Rows r0..r1 - 1, wholly in bank, the first at offset a0.
  auto whole = [&](uint32_t bank, uint32_t r0, uint32_t r1, uint32_t a0) [[gnu::always_inline]] {
    StorePitchedPass<kNarrow>(w, t, bank, r0, r1, a0, pitch, first);
  };
  // The parts in bank of rows r0..r1 - 1, each cut by one of its ends.
  auto cut = [&](uint32_t bank, uint32_t r0, uint32_t r1, uint32_t a0) {
    if (uint8_t* const window = w.Window(bank))
      for (uint32_t r = r0; r < r1; ++r, a0 += pitch)
        StoreCutCellRow(window, bank << 16, a0 - first, t, r);
  };
  const uint32_t bottom = at + (n - 1) * pitch;  // the last row's offset
  const bool down =
      shown >= 0 && int64_t(shown) - (at >> 16) > int64_t((bottom + span) >> 16) - shown;
  if (down) {
    // From the last row's bank down: its whole rows, then the rows cut by its start. The
    // offsets are those of row b - 1 and c - 1 (wrapping harmlessly below row 0).
    for (uint32_t r = n, a = bottom; r > 0;) {
      const uint32_t bank = (a + span) >> 16;
      uint32_t b = r, ab = a;
      for (; b > 0 && (ab >> 16) == bank; ab -= pitch)
        --b;
      uint32_t c = b, ac = ab;
      for (; c > 0 && (ac + span) >> 16 == bank; ac -= pitch)
        --c;
      whole(bank, b, r, ab + pitch);
      if (c < b) {
        cut(bank, c, b, ac + pitch);
        cut(bank - 1, c, b, ac + pitch);
      }
      r = c, a = ac;
    }
  } else {
    // From the first row's bank up: its whole rows, then the rows cut by its end.
    for (uint32_t r = 0, a = at; r < n;) {
      const uint32_t bank = a >> 16;
      uint32_t b = r, ab = a;
      for (; b < n && (ab + span) >> 16 == bank; ab += pitch)
        ++b;
      uint32_t c = b, ac = ab;
      for (; c < n && (ac >> 16) == bank; ac += pitch)
        ++c;
      whole(bank, r, b, a);
      if (c > b) {
        cut(bank, b, c, ab);
        cut(bank + 1, b, c, ab);
      }
      r = c, a = ac;
    }
  }
}

// StorePitchedCellsByBank's passes where the rows lie in one bank, or in two with none cut by
// the bank end between them (the commonest lines), in line in the caller; false, storing
// nothing, for any other line.
template <bool kNarrow, class W>
__attribute__((always_inline)) inline bool StoreInOneOrTwoBanks(W& w, const BitText& t, uint32_t at,
                                                                uint32_t pitch, uint32_t first,
                                                                uint32_t span, int32_t shown) {
  const uint32_t n = t.rows;
  const uint32_t low = at >> 16, high = (at + (n - 1) * pitch + span) >> 16;
  if (low == high) {
    StorePitchedPass<kNarrow>(w, t, low, 0, n, at, pitch, first);
    return true;
  }
  if (high != low + 1) return false;
  // The rows before row k end in the low bank; when row k starts in the high one, no row is
  // cut and each bank takes one pass.
  uint32_t k = 0, a = at;
  for (; (a + span) >> 16 == low; a += pitch)
    ++k;
  if (a >> 16 != high) return false;
  if (shown >= 0 && int64_t(shown) - low > int64_t(high) - shown) {
    StorePitchedPass<kNarrow>(w, t, high, k, n, a, pitch, first);
    StorePitchedPass<kNarrow>(w, t, low, 0, k, at, pitch, first);
  } else {
    StorePitchedPass<kNarrow>(w, t, low, 0, k, at, pitch, first);
    StorePitchedPass<kNarrow>(w, t, high, k, n, a, pitch, first);
  }
  return true;
}

// A line of whole cells through the bank window (window A readable): rows a fixed pitch
// apart (the usual row table) by StorePitchedCellsByBank, any other rows whose offsets never
// decrease by StoreWholeCellsByBank. False, storing nothing, for any other line, or when the
// rows' offsets decrease or wrap past 2^32.
template <class W>
bool DrawWholeCellsByBank(const Screen& s, W& w, const BitText& t, int32_t shown) {
  uint32_t first, last;
  bool narrow;
  if (!WholeCells(s, t, first, last, narrow)) return false;
  const uint32_t rows = t.rows;
  const uint32_t* const line = s.rows + uint16_t(t.y);
  // A pitch that makes the offsets decrease is a huge unsigned value and fails the sum.
  const uint32_t pitch = rows > 1 ? line[1] - line[0] : 0;
  // Each row the pitch after the one before, two rows a step.
  uint32_t r = 2;
  for (; r + 1 < rows; r += 2)
    if ((((line[r] - line[r - 1]) ^ pitch) | ((line[r + 1] - line[r]) ^ pitch)) != 0) break;
  if (r + 1 == rows && line[r] - line[r - 1] == pitch) ++r;
  if (r >= rows && uint64_t(line[0]) + uint64_t(pitch) * (rows - 1) + last <= UINT32_MAX) {
    const uint32_t at = line[0] + first, span = last - first;
    if (!narrow)
      StorePitchedCellsByBank<false>(w, t, at, pitch, first, span, shown);
    else if (!StoreInOneOrTwoBanks<true>(w, t, at, pitch, first, span, shown))
      StorePitchedCellsByBank<true>(w, t, at, pitch, first, span, shown);
    return true;
  }
  for (r = 1; r < rows; ++r)
    if (line[r] < line[r - 1]) return false;
  if (line[rows - 1] + last < line[rows - 1]) return false;
  StoreWholeCellsByBank(w, t, TableCellRows{line}, first, last, narrow, shown);
  return true;
}

// A line of DPF cells. Cells whose rows are all in the glyph data and whose groups of eight
// columns all lie inside the drawable width are stored a row at a time; in banked memory
// bank by bank (every such cell's rows in one bank, then in the next), so that a text row
// cut by a bank end moves the window once, not twice per glyph. The other cells (cut short,
// reaching past maxX or wrapping around column 0) go pixel by pixel. shown: the bank the
// window shows (-1 for none or for host memory).
template <class W>
void DrawBitText(const Screen& s, W& w, const BitText& t, int32_t shown) {
  if (s.selector == 0 || t.count == 0) return;
  const uint32_t first = RowOffset(s, 0, 0);
  w.Open(first, RowOffset(s, s.maxX, s.maxY));
  const uint32_t maxX = s.maxX, maxY = s.maxY;
  const bool rewrite = w.Rewritable();
  if constexpr (!W::kBanked) {
    if (rewrite && DrawWholeCells(s, w.Span(first, 1), t)) return;
  } else if constexpr (GLYF_TEXT_ROW_STORES) {
    if (rewrite && DrawWholeCellsByBank(s, w, t, shown)) return w.FinishPixel();
  }
  // Host memory is reached from the first row's offset, banked memory by linear offsets.
  const uint32_t from = W::kBanked ? 0 : first;
  BitTextRows rows;
  for (uint32_t r = 0; r < t.rows; ++r) {
    const uint16_t row = uint16_t(uint16_t(t.y) + r);
    if (row > maxY) continue;
    rows.line[rows.count] = s.rows[row] - from;
    rows.cellRow[rows.count++] = uint8_t(r);
  }
  BitTextCells cells;
  if (rows.count > 0) {
    for (uint32_t i = 0; i < t.count; ++i) {
      const TextGlyph& g = t.glyphs[i];
      const uint32_t rowBytes = (uint32_t(g.width) + 7) / 8;
      const uint32_t x = uint16_t(g.x), end = x + 8 * rowBytes - 1;
      if (g.width == 0 || end > maxX || g.available < rowBytes * t.rows) continue;
      cells.index[cells.count++] = uint8_t(i);
      if (x < cells.first) cells.first = x;
      if (end > cells.last) cells.last = end;
    }
  }
  if (cells.count > 0) {
    if constexpr (W::kBanked) {
      if (!StoreBitCellsByBank(w, rows, cells, t, shown, rewrite)) cells.count = 0;
    } else if (rewrite) {
      cells.Store<true>(w.Span(first, 1), rows, t);
    } else {
      cells.Store<false>(w.Span(first, 1), rows, t);
    }
  }
  if (cells.count < t.count) {
    // The rest pixel by pixel.
    auto pen = w.MakePen();
    for (uint32_t i = 0, c = 0; i < t.count; ++i) {
      if (c < cells.count && cells.index[c] == i) {
        ++c;
        continue;
      }
      DrawBitCellByPixels(s, pen, t.glyphs[i], t.y, t.rows, t.colour);
    }
  }
  w.FinishPixel();
}

// The non-zero bytes of v: FFh for each byte that is not 0.
inline uint64_t NonZeroBytes(uint64_t v) {
  const uint64_t low7 = 0x7F7F7F7F7F7F7F7Full;
  const uint64_t high = ((v & low7) + low7) | v;
  return ((high >> 7) & kEveryByte) * 0xFF;
}

// Eight BMF pixel values mapped through colours (mask: their non-zero bytes). A group of
// one value, as one-colour fonts have, takes one lookup.
inline uint64_t MapBytes(uint64_t v, uint64_t mask, const uint8_t* colours) {
  const uint32_t first = uint32_t(std::countr_zero(mask)) & ~7u;
  const uint64_t value = (v >> first) & 0xFF;
  if (((value * kEveryByte) & mask) == v) return kEveryByte * colours[value];
  uint64_t mapped = 0;
  for (uint32_t i = 0; i < 64; i += 8)
    mapped |= uint64_t(colours[(v >> i) & 0xFF]) << i;
  return mapped;
}

// Eight BMF pixel values merged into the eight bytes at p through colours; ones8: colours[1]
// in every byte (values 0 and 1 only, the commonest group, need no lookup).
inline void MergeBytes(uint8_t* p, uint64_t v, const uint8_t* colours, uint64_t ones8) {
  if ((v & ~kEveryByte) == 0) {
    if (v != 0) Merge8(p, ones8, v * 0xFF);
    return;
  }
  const uint64_t mask = NonZeroBytes(v);
  Merge8(p, MapBytes(v, mask, colours), mask);
}

// Rows first..last - 1 of a BMF glyph pixel by pixel as PutPixel clips them (columns and rows
// as unsigned 16-bit values against maxX and maxY); the glyph's bytes end at end.
template <class W>
__attribute__((noinline)) void DrawByteRowsByPixels(const Screen& s, W& w, const TextGlyph& g,
                                                    int16_t y, uint32_t first,
                                                    const uint8_t* colours) {
  auto pen = w.MakePen();  // the window may have moved since any other pen was made
  const uint32_t width = g.width;
  const uint8_t* pixel = g.bytes + size_t(first) * width;
  const uint8_t* const end = g.bytes + g.available;
  const uint16_t x0 = uint16_t(g.x);
  for (uint32_t r = first; pixel < end; ++r) {
    const uint32_t left = uint32_t(end - pixel);
    const uint32_t columns = left < width ? left : width;
    const uint16_t row = uint16_t(uint16_t(y) + r);
    if (row <= s.maxY) {
      const uint32_t line = s.rows[row];
      for (uint32_t k = 0; k < columns; ++k) {
        const uint8_t v = pixel[k];
        if (v == 0) continue;
        const uint16_t c = uint16_t(x0 + k);
        if (c <= s.maxX) pen.Put(line + c, colours[v]);
      }
    }
    pixel += columns;
  }
}

// Rows r.. of a BMF glyph value by value, from pixel to end (the rows as in StoreByteRows;
// without kInBank only the values whose bytes lie in base's bank, the offsets wrapping as
// unsigned values below it).
template <bool kInBank>
__attribute__((noinline)) void StoreByteValues(uint8_t* base, const uint32_t* line, uint32_t from,
                                               uint32_t x, uint32_t r, const uint8_t* pixel,
                                               const uint8_t* end, uint32_t width,
                                               const uint8_t* colours) {
  for (; pixel < end; ++r, pixel += width) {
    const uint32_t at = line[r] + x - from;
    const uint32_t left = uint32_t(end - pixel), columns = left < width ? left : width;
    for (uint32_t k = 0; k < columns; ++k)
      if (pixel[k] != 0 && (kInBank || at + k < kTextBankBytes)) base[at + k] = colours[pixel[k]];
  }
}

// The rows of a BMF glyph of width values a row from pixel, its bytes ending at end: the
// first fast rows merged a group of eight values at a time (groups groups, tail: the last
// group's columns), the rest value by value. Glyph row r lies at row offset line[r] + x and
// is stored through base at (line[r] + x - from). kInBank: every row lies in base's bank
// (from its first byte); else of a row of which only a part lies there that part is stored
// value by value (bytes on the bank's side only), and of a row wholly outside it nothing.
template <bool kInBank>
__attribute__((always_inline)) inline void StoreByteRows(uint8_t* base, const uint32_t* line,
                                                         uint32_t from, uint32_t x, uint32_t fast,
                                                         const uint8_t* pixel, const uint8_t* end,
                                                         uint32_t width, uint32_t groups,
                                                         uint64_t tail, const uint8_t* colours,
                                                         uint64_t ones8) {
  const uint32_t span = 8 * groups;
  // True when the row at at lies in the bank; else its part there is stored.
  auto inBank = [&](uint32_t at, const uint8_t* row) {
    if (kInBank || at <= kTextBankBytes - span) return true;
    if (at < kTextBankBytes || at > 0u - span)  // a bank end inside the row
      StoreByteValues<false>(base, &at, 0, 0, 0, row, row + width, width, colours);
    return false;
  };
  uint32_t r = 0;
  if (groups == 1) {
    for (; r < fast; ++r, pixel += width) {
      const uint32_t at = line[r] + x - from;
      if (inBank(at, pixel)) MergeBytes(base + at, Load8(pixel) & tail, colours, ones8);
    }
  } else {
    for (; r < fast; ++r, pixel += width) {
      const uint32_t at = line[r] + x - from;
      if (!inBank(at, pixel)) continue;
      uint8_t* p = base + at;
      uint32_t j = 0;
      for (; j + 1 < groups; ++j)
        MergeBytes(p + 8 * j, Load8(pixel + 8 * j), colours, ones8);
      MergeBytes(p + 8 * j, Load8(pixel + 8 * j) & tail, colours, ones8);
    }
  }
  if (pixel < end) StoreByteValues<kInBank>(base, line, from, x, r, pixel, end, width, colours);
}

// The glyphs of a BMF line through base, glyph after glyph (StoreByteRows, from and
// kInBank as there; fast[i]: glyph i's rows merged a group at a time). Out of line, so that
// the row loops keep their values in registers.
template <bool kInBank>
__attribute__((noinline)) void StoreByteGlyphs(uint8_t* base, const uint32_t* line, uint32_t from,
                                               const ByteText& t, const uint8_t* fast,
                                               uint64_t ones8) {
  const TextGlyph* const glyphs = t.glyphs;
  const uint32_t count = t.count;
  const uint8_t* const colours = t.colours;
  for (uint32_t i = 0; i < count; ++i) {
    const TextGlyph& g = glyphs[i];
    const uint32_t width = g.width, groups = (width + 7) / 8;
    if (g.available == 0 || width == 0) continue;
    const uint64_t tail = ~uint64_t(0) >> (8 * (8 * groups - width));
    StoreByteRows<kInBank>(base, line, from, uint16_t(g.x), fast[i], g.bytes, g.bytes + g.available,
                           width, groups, tail, colours, ones8);
  }
}

// The glyphs of a BMF line that lie wholly inside the drawable area with room for their
// groups of eight columns. True when t is such a line; fast[i] is then the rows of glyph i
// whose groups may be read from the glyph data (r * width + groups * 8 <= available), the
// others going value by value, first and last the lowest and highest column the groups
// cover and most the most rows of a glyph.
inline bool InsideByteGlyphs(const Screen& s, const ByteText& t, uint8_t* fast, uint32_t& first,
                             uint32_t& last, uint32_t& most) {
  const uint32_t y0 = uint16_t(t.y), maxX = s.maxX, maxY = s.maxY;
  first = 0xFFFFFFFF, last = 0, most = 0;
  for (uint32_t i = 0; i < t.count; ++i) {
    const TextGlyph& g = t.glyphs[i];
    const uint32_t width = g.width, available = g.available, x = uint16_t(g.x);
    fast[i] = 0;
    if (available == 0 || width == 0) continue;
    const uint32_t span = 8 * ((width + 7) / 8);
    const uint32_t whole = available / width, rows = whole + (available != whole * width);
    if (x + span - 1 > maxX || rows > 255 || y0 + rows - 1 > maxY) return false;
    uint32_t n = available >= span ? (available - span) / width + 1 : 0;
    if (n > whole) n = whole;
    fast[i] = uint8_t(n);
    if (x < first) first = x;
    if (x + span - 1 > last) last = x + span - 1;
    if (rows > most) most = rows;
  }
  return true;
}

// A BMF line of glyphs inside the drawable area (see InsideByteGlyphs) through the bank
// window: bank by bank from the bank the window shows, away from it, every glyph in order in
// each bank, so that a pixel that two glyphs cover gets the later one's value as glyph after
// glyph gives it. All in one bank, the rows are stored as on host memory. Without rewrite
// (window A cannot be read back) every value is stored on its own. False, storing nothing, for any
// other line, when the rows' offsets decrease or wrap past 2^32, or when the rows spread over more
// banks than they have rows.
template <class W>
bool DrawByteGlyphsByBank(const Screen& s, W& w, const ByteText& t, uint64_t ones8, bool rewrite) {
  uint8_t fast[kMaxTextGlyphs];
  uint32_t first, last, most;
  if (!InsideByteGlyphs(s, t, fast, first, last, most)) return false;
  if (!rewrite) std::memset(fast, 0, t.count);  // window A cannot be read back
  if (most == 0) return true;
  const uint32_t* const line = s.rows + uint16_t(t.y);
  for (uint32_t r = 1; r < most; ++r)
    if (line[r] < line[r - 1]) return false;
  if (line[most - 1] + last < line[most - 1]) return false;
  const uint32_t low = (line[0] + first) >> 16, high = (line[most - 1] + last) >> 16;
  if (high - low >= most) return false;
  auto pass = [&](uint32_t bank, auto inBank) {
    if (uint8_t* const window = w.Window(bank))
      StoreByteGlyphs<decltype(inBank)::value>(window, line, bank << 16, t, fast, ones8);
  };
  if (low == high) {
    pass(low, std::true_type{});
    return true;
  }
  const int32_t shown = w.ShownBank();
  const bool down = shown >= 0 && int64_t(shown) - low > int64_t(high) - shown;
  for (uint32_t k = 0; k <= high - low; ++k)
    pass(down ? high - k : low + k, std::false_type{});
  return true;
}

// A line of BMF glyphs, one glyph after another as the font draws them (a later glyph's
// pixels over an earlier one's). The rows of a glyph that lie wholly inside the drawable
// area, with room for its groups of eight columns, whole in the glyph data and each
// reachable through one pointer are merged a group of eight values at a time; the other
// rows go pixel by pixel. A line of glyphs inside the drawable area goes through
// StoreByteGlyphs, in banked memory bank by bank (DrawByteGlyphsByBank).
template <class W>
void DrawByteText(const Screen& s, W& w, const ByteText& t) {
  if (s.selector == 0 || t.count == 0) return;
  w.Open(RowOffset(s, 0, 0), RowOffset(s, s.maxX, s.maxY));
  const uint32_t maxX = s.maxX, maxY = s.maxY;
  const uint8_t* const colours = t.colours;
  const uint64_t ones8 = kEveryByte * colours[1];
  const bool rewrite = w.Rewritable();
  if constexpr (!GLYF_TEXT_ROW_STORES) {
  } else if constexpr (W::kBanked) {
    if (DrawByteGlyphsByBank(s, w, t, ones8, rewrite)) return w.FinishPixel();
  } else {
    // Host memory: a line of glyphs inside the drawable area through one pointer.
    uint8_t fast[kMaxTextGlyphs];
    uint32_t first, last, most;
    if (rewrite && InsideByteGlyphs(s, t, fast, first, last, most)) {
      const uint32_t top = RowOffset(s, 0, 0);
      StoreByteGlyphs<true>(w.Span(top, 1), s.rows + uint16_t(t.y), top, t, fast, ones8);
      return w.FinishPixel();
    }
  }
  const uint16_t y0 = uint16_t(t.y);
  GlyphRows<W> rowsOf(s, w);
  for (uint32_t i = 0; i < t.count; ++i) {
    const TextGlyph& g = t.glyphs[i];
    const uint32_t width = g.width, available = g.available;
    if (available == 0 || width == 0) continue;
    const uint32_t x = uint16_t(g.x);
    const uint32_t groups = (width + 7) / 8, span = 8 * groups;
    // Rows r with all of r's groups readable: r * width + span <= available.
    uint32_t fast = 0;
    if (rewrite && x + span - 1 <= maxX && available >= span) {
      fast = (available - span) / width + 1;
      const uint32_t whole = available / width;
      if (fast > whole) fast = whole;
      if (uint32_t(y0) + fast - 1 > maxY) fast = y0 <= maxY ? maxY - y0 + 1 : 0;
    }
    const uint8_t* pixel = g.bytes;
    const uint64_t tail = ~uint64_t(0) >> (8 * (span - width));  // the last group's columns
    uint32_t r = 0;
    for (; r < fast; ++r, pixel += width) {
      const uint32_t at = s.rows[y0 + r] + x;
      uint8_t* p = rowsOf.Span(at, span);
      if (!p) {
        // A bank end inside the row: this row by pixels.
        auto pen = w.MakePen();
        for (uint32_t k = 0; k < width; ++k)
          if (pixel[k] != 0) pen.Put(at + k, colours[pixel[k]]);
        continue;
      }
      uint32_t j = 0;
      for (; j + 1 < groups; ++j)
        MergeBytes(p + 8 * j, Load8(pixel + 8 * j), colours, ones8);
      MergeBytes(p + 8 * j, Load8(pixel + 8 * j) & tail, colours, ones8);
    }
    if (size_t(r) * width < available) DrawByteRowsByPixels(s, w, g, t.y, r, colours);
  }
  w.FinishPixel();
}

// A run of a BLF glyph row that is not gathered: through one pointer when the access gives
// one for it, else through the access (split at a bank end).
template <class W, class Rows>
__attribute__((noinline)) void CopyGlyphRun(W& w, Rows& rowsOf, uint32_t at, const uint8_t* pixels,
                                            uint32_t n) {
  if (uint8_t* p = rowsOf.Span(at, n))
    CopyRun(p, pixels, n);
  else
    w.CopyShort(at, pixels, n);
}

// The bytes of a run of n pixels (0 to 8) from the first of eight: kRunBytes[n].
inline constexpr uint64_t kRunBytes[9] = {
    0,           0xFF, 0xFFFF, 0xFFFFFF, 0xFFFFFFFF, 0xFFFFFFFFFF, 0xFFFFFFFFFFFF, 0xFFFFFFFFFFFFFF,
    ~uint64_t(0)};

// One BLF glyph: the sprite at (x, y) as PutSprite draws it, its runs walked by
// WalkVisibleSpriteRuns (screen/engine/sprite_walk.h), whose bounds checks end the glyph
// where a row or run passes the end of the sprite's bytes. The runs of a row that lie in its
// first eight visible columns are gathered in a register and merged into them with one
// read and one write when the row ends (runs never overlap, so the others, copied as they
// come, may be stored first); a run beyond them, or whose eight sprite bytes would pass the
// end of the block, is copied as it is.
template <class W, class Rows>
void WalkGlyphSprite(const Screen& s, W& w, Rows& rowsOf, int16_t x, int16_t y,
                     const SpriteBytes& bytes, const SpriteRows& plan, bool rewrite) {
  const SpriteColumns visible(x, s.maxX);
  const int32_t from0 = visible.from;
  // Runs whose pixels start at or before this address have eight sprite bytes to read (the
  // block holds more than eight bytes: a glyph is drawn only when it has ten).
  const uintptr_t lastLoad8At = uintptr_t(bytes.data() + bytes.size()) - 8;
  // Columns gathered: the first eight when they are visible and may be read back; runs that
  // end at or before sprite column gatherEnd lie in them.
  const int32_t gather8 = rewrite && visible.to - from0 >= 7 ? 8 : 0;
  const uint32_t pitch = s.width;
  uint32_t start =
      s.rows[uint16_t(y + plan.first)] + uint32_t(x + from0);  // the row's first visible column
  ptrdiff_t gatherEnd = from0 + gather8;
  uint64_t value = 0, mask = 0;
  auto flush = [&] [[gnu::always_inline]] {
    if (mask)
      if (uint8_t* p = rowsOf.Span(start, 8)) Merge8(p, value, mask);
    value = mask = 0;
  };
  WalkVisibleSpriteRuns<true>(
      bytes, plan, visible,
      [&](int32_t) [[gnu::always_inline]] {
        // In banked memory the eight bytes must also lie in one bank.
        if constexpr (W::kBanked)
          gatherEnd = from0 + ((start & 0xFFFF) <= 0x10000 - 8 ? gather8 : 0);
      },
      [&](int32_t, ptrdiff_t first, const uint8_t* pixels, uint32_t n) [[gnu::always_inline]] {
        if (first + ptrdiff_t(n) <= gatherEnd && uintptr_t(pixels) <= lastLoad8At) {
          // 0 to 8 pixels from column c of 0..8 (8 only for a run of none).
          const unsigned shift = unsigned(8 * (first - from0)) & 63;
          const uint64_t bits = kRunBytes[n] << shift;
          value |= (Load8(pixels) << shift) & bits;
          mask |= bits;
        } else if (n != 0) {
          CopyGlyphRun(w, rowsOf, start + uint32_t(first - from0), pixels, n);
        }
      },
      [&] [[gnu::always_inline]] {
        flush();
        start += pitch;
      });
  flush();
}

#if GLYF_GLYPH_ROW_CACHE
// The rows 0..rows - 1 of a glyph kept in the row cache, from (x, y): each row's written
// columns merged into its first eight; where a bank end cuts the rows, row by row, and a row
// whose eight it cuts pixel by pixel.
template <class W, class Rows>
void DrawKeptGlyphRows(const Screen& s, W& w, Rows& rowsOf, int16_t x, int16_t y,
                       const GlyphRowEntry& e, int32_t rows) {
  const uint32_t pitch = s.width;
  uint32_t at = s.rows[uint16_t(y)] + uint32_t(x);
  // The rows' first eight columns through one pointer when they lie in one piece.
  if (uint8_t* p = rowsOf.Span(at, uint32_t(rows - 1) * pitch + 8)) {
    for (int32_t r = 0; r < rows; ++r, p += pitch)
      if (const uint32_t written = e.written[r]) Merge8(p, e.pixels[r], BitMask(written));
    return;
  }
  for (int32_t r = 0; r < rows; ++r, at += pitch) {
    const uint32_t written = e.written[r];
    if (written == 0) continue;
    if (uint8_t* p = rowsOf.Span(at, 8)) {
      Merge8(p, e.pixels[r], BitMask(written));
    } else {
      for (uint32_t c = 0; c < 8; ++c)
        if (written & (0x80u >> c)) {
          const uint8_t v = uint8_t(e.pixels[r] >> (8 * c));
          w.CopyShort(at + c, &v, 1);
        }
    }
  }
}
#endif

// One BLF glyph, as WalkGlyphSprite draws it. A glyph wholly inside the surface's columns
// that may be read back is drawn from the row cache (screen/engine/glyph_row_cache.h) when
// its bytes are those kept there, else walked (and kept where it fits).
template <class W, class Rows>
void DrawGlyphSprite(const Screen& s, W& w, Rows& rowsOf, int16_t x, int16_t y,
                     const SpriteBytes& bytes, bool rewrite) {
  SpriteRows plan;
  if (!PlanSpriteRows(s, x, y, bytes, plan)) return;
#if GLYF_GLYPH_ROW_CACHE
  if (rewrite && x >= 0 && int32_t(x) + 7 <= int32_t(s.maxX) && y >= 0) {
    bool seen = false;
    GlyphRowEntry& e = GlyphRowSlot(bytes.data(), seen);
    if (seen && e.kept && e.Matches(bytes)) {
      DrawKeptGlyphRows(s, w, rowsOf, x, y, e, plan.last);
      return;
    }
    WalkGlyphSprite(s, w, rowsOf, x, y, bytes, plan, rewrite);
    // Kept from the second draw on, so that texts of more glyphs than the table holds do
    // not read every glyph twice; tried once where it does not fit.
    if (seen && (e.kept || !e.tried)) FillGlyphRows(e, bytes);
    return;
  }
#endif
  WalkGlyphSprite(s, w, rowsOf, x, y, bytes, plan, rewrite);
}

// A line of BLF glyphs: each glyph's sprite as PutSprite draws it, one after another, the
// surface reached once for the text.
template <class W>
void DrawSpriteText(const Screen& s, W& w, const SpriteText& t) {
  if (s.selector == 0 || t.count == 0) return;
  w.Open(RowOffset(s, 0, 0), RowOffset(s, s.maxX, s.maxY));
  GlyphRows<W> rowsOf(s, w);
  const bool rewrite = w.Rewritable();
  for (uint32_t i = 0; i < t.count; ++i)
    DrawGlyphSprite(s, w, rowsOf, t.glyphs[i].x, t.y, t.block.From(t.glyphs[i].offset), rewrite);
  w.Finish();
}

}  // namespace glyf
