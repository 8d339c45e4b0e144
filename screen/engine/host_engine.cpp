// The engine of memory surfaces and views: the generic operations' work through the host
// access, and the source rows of a copy read in place.
#include <cstring>

#include <glyf/platform/runtime.h>
#include <glyf/screen/engine/host_access.h>
#include <glyf/screen/engine/run_ops.h>
#include <glyf/screen/engine/shape_ops.h>
#include <glyf/screen/engine/transfer_ops.h>

namespace glyf {

namespace {

// A row the selector reaches is read in place; one past its limit is not read at all.
bool ReadHostRow(Screen& s, uint16_t x, uint16_t y, uint8_t* to, uint16_t count) {
  if (count == 0 || y >= Screen::kRows || !SelectorValid(s.selector)) return false;
  const uint64_t first = uint64_t(s.baseOffset) + s.rows[y] + x;
  if (first + count - 1 > SegmentLimit(s.selector)) return false;
  std::memmove(to, ReadBytes(s.selector, uint32_t(first), count), count);
  return true;
}

}  // namespace

const DeviceEngine HostEngine = {
    .owner = &typeid(Screen),
    .readRow = ReadHostRow,
    .bar =
        [](Screen& s, int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour) {
          HostWriter w(s);
          DrawBar(s, w, x1, y1, x2, y2, colour);
        },
    .spans =
        [](Screen& s, const SpanEntry* table, int32_t top, int32_t bottom, uint8_t colour) {
          HostWriter w(s);
          DrawSpans(s, w, table, top, bottom, colour);
        },
    .circle =
        [](Screen& s, int16_t cx, int16_t cy, int16_t radius, uint8_t colour) {
          HostWriter w(s);
          PlotCircle(s, w, cx, cy, radius, colour);
        },
    .bitGlyph =
        [](Screen& s, const BitGlyph& glyph) {
          HostWriter w(s);
          DrawBitGlyph(s, w, glyph);
        },
    .byteGlyph =
        [](Screen& s, const ByteGlyph& glyph) {
          HostWriter w(s);
          DrawByteGlyph(s, w, glyph);
        },
    .sprite =
        [](Screen& s, int16_t x, int16_t y, const SpriteBytes& bytes) {
          HostWriter w(s);
          DrawSpriteBytes(s, w, x, y, bytes);
        },
};

}  // namespace glyf
