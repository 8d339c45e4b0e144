// The device engine: how the library's screens reach their pixels, and the one place that
// decides when a generic operation may bypass the table of virtual operations.
//
// Every device operation (PutPixel, HLine, VLine, RawLine, GetPixel, Clear, the image,
// sprite, copy and stretch operations) is written once, as a template over an access, in
// screen/engine/*_ops.h, and takes its argument checks from one clip function per operation
// (screen/engine/device_clip.h). Two accesses exist:
//   - the host access (screen/engine/host_access.h): a host pointer and the pitch, for
//     memory surfaces, views and a linear frame buffer;
//   - the bank access (vesa/bank_window.h): a window writer and reader that move the 64 KB
//     bank window and hand out runs split at bank ends.
// An access offers Open(first, last) for the linear offsets (rows[y] + x) an operation
// touches, Span(at, n) (a pointer to n bytes when they lie in one piece, else nullptr),
// Pieces, Fill, Copy, CopyShort, Put, Get, Read, Column, Walk, Finish and FinishPixel.
// Screen's operations use the host access; VesaScreen's overrides choose between the two
// in one place (vesa/device_operations.cpp), by the screen's Banked() state at each call.
//
// A generic operation (Bar, Circle, FillCircle, FillPolygon, the BMF and DPF fonts) calls
// the device operations of the table, in the order it fixes, so that a derived screen that
// overrides one of them receives every call. Only when the screen's device operations are
// the library's own, OwnDevice gives that screen's engine, and the generic operation hands
// its whole work to it (a bar clipped once, a circle plotted bank by bank, a line of text
// whose glyphs are clipped once each and stored through one pointer per row). Each entry gives the
// pixels the calls through the table would give.
//
// A copy reads its source through the source's own access: readRow of the source's engine
// when plain offsets cannot reach the source (the banked window).
#pragma once

#include <cstdint>
#include <typeinfo>

#include <glyf/screen/engine/polygon_rows.h>
#include <glyf/screen/screen.h>
#include <glyf/screen/span_table.h>
#include <glyf/screen/sprite.h>

namespace glyf {

// The most glyphs a line of text holds (a text is at most 255 characters).
constexpr uint32_t kMaxTextGlyphs = 255;

// One glyph of a line of text: the pen column of its cell, its width in pixels, and its
// bytes, of which only the first `available` may be read (the glyph data ends there).
struct TextGlyph {
  const uint8_t* bytes;
  uint32_t available;
  int16_t x;
  uint16_t width;
};

// DPF cells from row y: each `rows` rows of (width + 7) / 8 bytes, bit 7 leftmost, set bits
// in colour.
struct BitText {
  const TextGlyph* glyphs;
  uint32_t count;  // at most kMaxTextGlyphs
  int16_t y;
  uint8_t rows;
  uint8_t colour;
};

// BMF glyphs from row y: each rows of width bytes (the last one possibly cut short), each
// value 0 transparent, else drawn as colours[value].
struct ByteText {
  const TextGlyph* glyphs;
  uint32_t count;
  int16_t y;
  const uint8_t* colours;
};

// BLF glyphs from row y: sprites at offsets of the font's block, resolved once.
struct SpriteGlyph {
  uint32_t offset;
  int16_t x;
};
struct SpriteText {
  SpriteBytes block;
  const SpriteGlyph* glyphs;
  uint32_t count;
  int16_t y;
};

struct DeviceEngine {
  // The library type whose device operations these entries stand for.
  const std::type_info* owner;
  // Copies count pixels from (x, y) of source into to, through the source's own access;
  // false, nothing read, where that access cannot read the row.
  bool (*readRow)(Screen& source, uint16_t x, uint16_t y, uint8_t* to, uint16_t count);
  // The generic operations' work on a screen whose device operations are the library's.
  void (*bar)(Screen& s, int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour);
  void (*spans)(Screen& s, const SpanEntry* table, int32_t top, int32_t bottom, uint8_t colour);
  // FillPolygon: the rows of its edge parts (screen/engine/polygon_rows.h), stepped as they are
  // painted.
  void (*polygon)(Screen& s, PolygonParts& parts, uint8_t colour);
  // FillCircle: its spans written into SpanTable and painted.
  void (*disc)(Screen& s, int16_t cx, int16_t cy, int16_t radius, uint8_t colour);
  void (*circle)(Screen& s, int16_t cx, int16_t cy, int16_t radius, uint8_t colour);
  // A line of text: the glyphs in the order the font draws them (screen/engine/glyph_ops.h).
  void (*bitText)(Screen& s, const BitText& text);
  void (*byteText)(Screen& s, const ByteText& text);
  void (*spriteText)(Screen& s, const SpriteText& text);
};

// The engine of memory surfaces and views (screen/engine/host_engine.cpp).
extern const DeviceEngine HostEngine;

// The screen's engine when its device operations are the library's own (its type is the
// library type the engine belongs to), else nullptr: then every pixel goes through the table.
inline const DeviceEngine* OwnDevice(const Screen& s) {
  const DeviceEngine* e = s.deviceEngine;
  return e && typeid(s) == *e->owner ? e : nullptr;
}

}  // namespace glyf
