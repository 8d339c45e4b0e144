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
// its whole work to it (a bar clipped once, a circle plotted bank by bank, a glyph cell
// clipped once and stored through one pointer per row). Each entry gives the pixels the
// calls through the table would give.
//
// A copy reads its source through the source's own access: readRow of the source's engine
// when plain offsets cannot reach the source (the banked window).
#pragma once

#include <cstdint>
#include <typeinfo>

#include <glyf/screen/screen.h>
#include <glyf/screen/span_table.h>
#include <glyf/screen/sprite.h>

namespace glyf {

// A DPF cell: rows of (width + 7) / 8 bytes, bit 7 leftmost, set bits in colour; only the
// first `available` bytes may be read (the glyph data ends there).
struct BitGlyph {
  int16_t x, y;
  const uint8_t* bytes;
  uint32_t available;
  uint16_t width;
  uint16_t rows;
  uint8_t colour;
};

// A BMF glyph: size bytes (rows of width bytes, the last one possibly cut short), each
// value 0 transparent, else drawn as colours[value].
struct ByteGlyph {
  int16_t x, y;
  const uint8_t* pixels;
  uint32_t size;
  uint16_t width;
  const uint8_t* colours;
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
  void (*circle)(Screen& s, int16_t cx, int16_t cy, int16_t radius, uint8_t colour);
  void (*bitGlyph)(Screen& s, const BitGlyph& glyph);
  void (*byteGlyph)(Screen& s, const ByteGlyph& glyph);
  // PutSprite of sprite bytes already resolved (a BLF glyph in its font's block).
  void (*sprite)(Screen& s, int16_t x, int16_t y, const SpriteBytes& bytes);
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
