// The device operations that write or read single pixels and runs of one colour, written
// once over an access (HostWriter/HostReader of screen/engine/host_access.h, or the bank
// window of VesaScreen). Each follows the same steps: its clip function
// (screen/engine/device_clip.h), one Open of the linear offsets it touches, then its runs.
#pragma once

#include <cstdint>

#include <glyf/screen/engine/device_clip.h>
#include <glyf/screen/span_table.h>

namespace glyf {

template <class W>
void DrawPixel(const Screen& s, W& w, int16_t x, int16_t y, uint8_t value) {
  if (!ClipPixel(s, x, y)) return;
  const uint32_t at = RowOffset(s, uint16_t(x), uint16_t(y));
  w.Open(at, at);
  w.Put(at, value);
  w.FinishPixel();
}

template <class R>
int32_t ReadPixel(const Screen& s, R& r, int16_t x, int16_t y) {
  if (!ClipPixel(s, x, y)) return TransparentColour;
  const uint32_t at = RowOffset(s, uint16_t(x), uint16_t(y));
  r.Open(at, at);
  const uint8_t value = r.Get(at);
  r.FinishPixel();
  return value;
}

template <class W>
void DrawHLine(const Screen& s, W& w, int16_t x1, int16_t x2, int16_t y, uint8_t value) {
  PixelRun run;
  if (!ClipHLine(s, x1, x2, y, run)) return;
  const uint32_t at = RowOffset(s, run.x, run.y);
  w.Open(at, at + run.count - 1);
  w.Fill(at, value, run.count);
  w.Finish();
}

template <class W>
void DrawVLine(const Screen& s, W& w, int16_t x, int16_t y1, int16_t y2, uint8_t value) {
  PixelRun run;
  if (!ClipVLine(s, x, y1, y2, run)) return;
  const uint32_t at = RowOffset(s, run.x, run.y);
  w.Open(at, RowOffset(s, run.x, uint16_t(run.y + run.count - 1)));
  w.Column(at, s.width, run.count, value);
  w.Finish();
}

// Bar on a screen whose HLine is the library's own: the rows of one HLine per row, clipped
// once.
template <class W>
void DrawBar(const Screen& s, W& w, int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t value) {
  PixelBox box;
  if (!ClipBar(s, x1, y1, x2, y2, box)) return;
  const uint32_t count = uint32_t(box.right) - box.left + 1;
  w.Open(RowOffset(s, box.left, box.top), RowOffset(s, box.right, box.bottom));
  const uint32_t pitch = s.width;  // a local: the pixel stores could alias the field
  uint32_t at = RowOffset(s, box.left, box.top);
  for (uint32_t y = box.top; y <= box.bottom; ++y, at += pitch)
    w.Fill(at, value, count);
  w.Finish();
}

// The spans of rows top..bottom of SpanTable (FillCircle, FillPolygon) on a screen whose
// HLine is the library's own: each row clipped as HLine clips it.
template <class W>
void DrawSpans(const Screen& s, W& w, const SpanEntry* table, int32_t top, int32_t bottom,
               uint8_t value) {
  if (s.selector == 0 || top > bottom) return;
  w.Open(RowOffset(s, 0, uint16_t(top)), RowOffset(s, s.maxX, uint16_t(bottom)));
  for (int32_t y = top; y <= bottom; ++y) {
    PixelRun run;
    if (ClipHLine(s, table[y].left, table[y].right, int16_t(y), run))
      w.Fill(RowOffset(s, run.x, run.y), value, run.count);
  }
  w.Finish();
}

// Clear: columns 0..maxX of rows 0..maxY, from baseOffset and width bytes per row; with
// wholeBanks (banked video memory) every byte of the banks the frame covers instead, from
// the last bank down to bank 0.
template <class W>
void ClearArea(const Screen& s, W& w, uint8_t value, bool wholeBanks, uint32_t bankCount) {
  if (!ClipClear(s)) return;
  if (wholeBanks) {
    uint32_t last = (uint32_t(s.width) * s.height) >> 16;  // 32-bit product of the fields
    if (last >= bankCount) last = bankCount - 1;
    for (int32_t bank = int32_t(last); bank >= 0; --bank)
      w.Fill(uint32_t(bank) << 16, value, 0x10000);
    w.Finish();
    return;
  }
  const uint32_t run = uint32_t(s.maxX) + 1, pitch = s.width;
  const uint32_t count = uint32_t(s.maxY) * pitch + run;
  w.Open(0, count - 1);
  if (run == pitch) {
    w.Fill(0, value, count);  // rows without gaps: one fill
  } else {
    for (uint32_t y = 0; y <= s.maxY; ++y)
      w.Fill(y * pitch, value, run);
  }
  w.Finish();
}

}  // namespace glyf
