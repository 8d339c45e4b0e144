// The translucent filled shapes: the spans of the opaque forms, each run's pixels drawn
// through the colour's map row.
#include <glyf/colour_maps/engine/map_access.h>
#include <glyf/colour_maps/engine/map_kernels.h>
#include <glyf/colour_maps/map_drawing.h>
#include <glyf/screen/shape_spans.h>
#include <glyf/screen/surface_memory.h>

namespace glyf {

namespace {

// A run of the colour through the map row: each pixel p becomes row[p].
struct UnderRow {
  const uint8_t* row;
  void operator()(uint8_t* to, const uint8_t* under, uint32_t, uint32_t n) const {
    // The offset into the run goes unused because the new value depends only on the pixel
    // underneath, not on its place in the run.
    LookUpUnder(to, under, row, n);
  }
};

// The map holds 256 bytes per colour, so colour 5 gets bytes 1280 to 1535. Returns null when the
// map has no bytes, which callers must test before drawing.
const uint8_t* MapRow(const ColourMap& map, int32_t colour) {
  const uint8_t* m = map.Bytes();
  return m ? m + (uint32_t(ColourByte(colour)) << 8) : nullptr;
}

// Rows top..bottom of SpanTable, each clipped as HLine clips it.
void TransSpans(Screen& s, int32_t top, int32_t bottom, const uint8_t* row) {
  // SpanTable is shared and indexed by screen row, so the caller must have filled top..bottom for
  // this shape just before.
  const SpanEntry* table = SpanTable;
  WithMapAccess(s, [&](auto& a) {
    a.Open(uint16_t(top), uint16_t(bottom));
    for (int32_t y = top; y <= bottom; ++y) {
      PixelRun run;
      // One run per row means no pixel passes through the map twice, which would tint it twice. A
      // row clipped away entirely is skipped and the rest still drawn.
      if (ClipHLine(s, table[y].left, table[y].right, int16_t(y), run))
        a.Modify(run.x, run.y, run.count, UnderRow{row});
    }
    a.Finish();
  });
}

}  // namespace

void TransHLine(Screen& s, int16_t x1, int16_t x2, int16_t y, int32_t colour,
                const ColourMap& map) {
  const uint8_t* row = MapRow(map, colour);
  PixelRun run;
  if (!row || !ClipHLine(s, x1, x2, y, run)) return;
  WithMapAccess(s, [&](auto& a) {
    a.Open(run.y, run.y);
    a.Modify(run.x, run.y, run.count, UnderRow{row});
    a.Finish();
  });
}

void TransBar(Screen& s, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int32_t colour,
              const ColourMap& map) {
  const uint8_t* row = MapRow(map, colour);
  PixelBox box;
  if (!row || !ClipBar(s, x1, y1, x2, y2, box)) return;
  // Both edges are inclusive: left 10 and right 19 give 10 pixels.
  const uint32_t count = uint32_t(box.right) - box.left + 1;
  WithMapAccess(s, [&](auto& a) {
    a.Open(box.top, box.bottom);
    a.ModifyRows(box.left, box.top, box.bottom, count, UnderRow{row});
    a.Finish();
  });
}

void TransFillCircle(Screen& s, int16_t cx, int16_t cy, int16_t radius, int32_t colour,
                     const ColourMap& map) {
  const uint8_t* row = MapRow(map, colour);
  int32_t top, bottom;
  // The tests run in order: a missing map or surface leaves SpanTable untouched, and top and
  // bottom are read only after CircleSpans succeeds.
  if (!row || s.selector == 0 || !CircleSpans(s, cx, cy, radius, top, bottom)) return;
  TransSpans(s, top, bottom, row);
}

void TransFillPolygon(Screen& s, uint16_t count, const Point* points, int32_t colour,
                      const ColourMap& map) {
  const uint8_t* row = MapRow(map, colour);
  int32_t top, bottom;
  // Overwrites the same SpanTable as the circle, so filling and drawing must stay paired.
  if (!row || s.selector == 0 || !PolygonSpans(s, count, points, top, bottom)) return;
  TransSpans(s, top, bottom, row);
}

}  // namespace glyf
