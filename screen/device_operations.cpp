// The device operations of memory surfaces, views and linear video memory: each is the
// engine's operation (screen/engine/*_ops.h) over the host access, one host pointer per
// operation for the bytes it touches.
//
// Every operation clips to the drawable area (screen/engine/device_clip.h). The ones whose
// bounds the callers keep (RawLine, GetImage, PutImage, the source rectangles of CopyRect
// and StretchRect) also stay inside the surface and the blocks when a caller breaks that
// contract: RawLine writes only the pixels of its walk that fall inside, GetImage stores 0
// (TransparentColour) for pixels outside and writes nothing when the block cannot hold the
// image, PutImage draws only the pixels that land inside and that the block holds, CopyRect
// copies only the part of its source rectangle on the source, StretchRect leaves pixels
// whose sample falls off the source unchanged and does not read a source that plain
// offsets cannot reach. Sprites are drawn safely whatever their bytes say.
#include <glyf/screen/engine/host_access.h>
#include <glyf/screen/engine/line_ops.h>
#include <glyf/screen/engine/run_ops.h>
#include <glyf/screen/engine/transfer_ops.h>
#include <glyf/screen/surface_memory.h>

namespace glyf {

void Screen::Clear(int32_t colour) {
  HostWriter w(*this);
  ClearArea(*this, w, ColourByte(colour), false, 0);
}

void Screen::CopyRect(int16_t x, int16_t y, Screen& source, int16_t x1, int16_t y1, int16_t x2,
                      int16_t y2) {
  CopyPlan plan;
  if (!PlanCopyRect(*this, source, x, y, x1, y1, x2, y2, kScreenCopyRect, plan)) return;
  HostWriter w(*this);
  CopyRowsInto(*this, w, source, plan);
}

void Screen::CopyScreen(Screen& source) {
  if (source.selector == 0 || selector == 0) return;
  HostWriter w(*this);
  CopyRowsInto(*this, w, source, PlanCopyScreen(*this, source));
}

void Screen::GetImage(int16_t x1, int16_t y1, int16_t x2, int16_t y2, LargePtr image) {
  HostReader r(*this);
  ReadImage(*this, r, x1, y1, x2, y2, image);
}

int32_t Screen::GetPixel(int16_t x, int16_t y) {
  HostReader r(*this);
  return ReadPixel(*this, r, x, y);
}

void Screen::HLine(int16_t x1, int16_t x2, int16_t y, int32_t colour) {
  HostWriter w(*this);
  DrawHLine(*this, w, x1, x2, y, ColourByte(colour));
}

void Screen::PutSprite(int16_t x, int16_t y, LargePtr sprite) {
  HostWriter w(*this);
  DrawSprite(*this, w, x, y, sprite);
}

void Screen::PutImage(int16_t x, int16_t y, LargePtr image) {
  HostWriter w(*this);
  DrawImage(*this, w, x, y, image);
}

void Screen::PutPixel(int16_t x, int16_t y, int32_t colour) {
  HostWriter w(*this);
  DrawPixel(*this, w, x, y, ColourByte(colour));
}

void Screen::RawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int32_t colour) {
  HostWriter w(*this);
  DrawRawLine(*this, w, x1, y1, x2, y2, ColourByte(colour));
}

void Screen::StretchRect(int16_t dx1, int16_t dy1, int16_t dx2, int16_t dy2, Screen& source,
                         int16_t sx1, int16_t sy1, int16_t sx2, int16_t sy2) {
  StretchPlan plan;
  if (!PlanStretchRect(*this, source, dx1, dy1, dx2, dy2, sx1, sy1, sx2, sy2, plan)) return;
  HostWriter w(*this);
  DrawStretch(*this, w, source, plan);
}

void Screen::VLine(int16_t x, int16_t y1, int16_t y2, int32_t colour) {
  HostWriter w(*this);
  DrawVLine(*this, w, x, y1, y2, ColourByte(colour));
}

}  // namespace glyf
