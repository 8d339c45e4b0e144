// The entries of a device engine (screen/engine/device_engine.h), written once for every
// library screen type: With::Write(screen, op) runs op with the writer that type's device
// operations use (the host access for memory surfaces, VesaScreen's choice of access for
// video memory), and With::Shown(screen) the bank its window shows (-1: none, or no window).
#pragma once

#include <typeinfo>

#include <glyf/screen/engine/device_engine.h>
#include <glyf/screen/engine/glyph_ops.h>
#include <glyf/screen/engine/run_ops.h>
#include <glyf/screen/engine/shape_ops.h>
#include <glyf/screen/engine/transfer_ops.h>

namespace glyf {

template <class With>
struct EngineEntries {
  static void Bar(Screen& s, int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour) {
    With::Write(s, [&](auto& w) { DrawBar(s, w, x1, y1, x2, y2, colour); });
  }
  static void Spans(Screen& s, const SpanEntry* table, int32_t top, int32_t bottom,
                    uint8_t colour) {
    With::Write(s, [&](auto& w) { DrawSpans(s, w, table, top, bottom, colour); });
  }
  static void Polygon(Screen& s, PolygonParts& parts, uint8_t colour) {
    With::Write(s, [&](auto& w) { DrawPolygon(s, w, parts, colour); });
  }
  static void Disc(Screen& s, int16_t cx, int16_t cy, int16_t radius, uint8_t colour) {
    With::Write(s, [&](auto& w) { DrawDisc(s, w, cx, cy, radius, colour); });
  }
  static void Circle(Screen& s, int16_t cx, int16_t cy, int16_t radius, uint8_t colour) {
    With::Write(s, [&](auto& w) { PlotCircle(s, w, cx, cy, radius, colour); });
  }
  static void DpfText(Screen& s, const BitText& text) {
    With::Write(s, [&](auto& w) { DrawBitText(s, w, text, With::Shown(s)); });
  }
  static void BmfText(Screen& s, const ByteText& text) {
    With::Write(s, [&](auto& w) { DrawByteText(s, w, text); });
  }
  static void BlfText(Screen& s, const SpriteText& text) {
    With::Write(s, [&](auto& w) { DrawSpriteText(s, w, text); });
  }

  // The engine of the library type owner, whose copies read source rows with readRow.
  static constexpr DeviceEngine Make(const std::type_info* owner,
                                     bool (*readRow)(Screen&, uint16_t, uint16_t, uint8_t*,
                                                     uint16_t)) {
    return DeviceEngine{owner, readRow, &Bar,     &Spans,   &Polygon,
                        &Disc, &Circle, &DpfText, &BmfText, &BlfText};
  }
};

}  // namespace glyf
