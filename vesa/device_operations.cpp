// VesaScreen's device operations: each is the engine's operation (screen/engine/*_ops.h),
// the same code as the Screen version's, over the access OnWriter or OnReader chooses
// (vesa/engine/device_access.h): the bank window while the screen draws through it, else the host
// access exactly as the Screen version uses it. The rules in which banked video memory
// differs are parameters: Clear fills whole 64 KB banks; CopyRect takes its right and
// bottom ends as 16-bit sums and reads no source row beyond the row table; a source that
// itself draws through the window is not copied (one window cannot show two places of
// video memory at once).
//
// The engine entries serve the generic operations on a VesaScreen whose device operations
// are these (see OwnDevice in screen/engine/device_engine.h).
#include <type_traits>

#include <glyf/screen/engine/device_engine.h>
#include <glyf/screen/engine/engine_entries.h>
#include <glyf/screen/engine/line_ops.h>
#include <glyf/screen/engine/run_ops.h>
#include <glyf/screen/engine/shape_ops.h>
#include <glyf/screen/engine/transfer_ops.h>
#include <glyf/screen/startup.h>
#include <glyf/vesa/engine/device_access.h>

namespace glyf {

namespace {

// Rows of a VesaScreen source for a copy: through the read window while it is banked;
// otherwise (a linear frame buffer set by the program on a window screen) not at all.
bool ReadVesaRow(Screen& source, uint16_t x, uint16_t y, uint8_t* to, uint16_t count) {
  VesaScreen& s = static_cast<VesaScreen&>(source);
  if (!s.Banked() || count == 0 || y >= Screen::kRows) return false;
  WindowReader r(s);
  r.Read(RowOffset(s, x, y), to, count);
  r.Finish();
  return true;
}

VesaScreen& Vesa(Screen& s) {
  return static_cast<VesaScreen&>(s);
}

}  // namespace

// The generic operations' work on a VesaScreen through the access it chooses at each call.
struct VesaWrite {
  template <class Op>
  static void Write(Screen& s, Op&& op) {
    OnWriter(Vesa(s), op);
  }
  static int32_t Shown(Screen& s) { return Vesa(s).writeBank; }
};

const DeviceEngine VesaEngine = EngineEntries<VesaWrite>::Make(&typeid(VesaScreen), ReadVesaRow);

void VesaScreen::Clear(int32_t colour) {
  OnWriter(*this, [&](auto& w) {
    ClearArea(*this, w, ColourByte(colour), std::decay_t<decltype(w)>::kBanked, kBankTableSize);
  });
}

void VesaScreen::CopyRect(int16_t x, int16_t y, Screen& source, int16_t x1, int16_t y1, int16_t x2,
                          int16_t y2) {
  OnWriter(*this, [&](auto& w) {
    using W = std::decay_t<decltype(w)>;
    if (W::kBanked && source.selector == SelA000) return;
    CopyPlan plan;
    if (!PlanCopyRect(*this, source, x, y, x1, y1, x2, y2, CopyRectRulesOf<W>(), plan)) return;
    CopyRowsInto(*this, w, source, plan);
  });
}

void VesaScreen::CopyScreen(Screen& source) {
  if (source.selector == 0 || source.selector == SelA000) return;
  OnWriter(*this, [&](auto& w) {
    if (selector == 0) return;
    CopyRowsInto(*this, w, source, PlanCopyScreen(*this, source));
  });
}

void VesaScreen::GetImage(int16_t x1, int16_t y1, int16_t x2, int16_t y2, LargePtr image) {
  OnReader(*this, [&](auto& r) { ReadImage(*this, r, x1, y1, x2, y2, image); });
}

int32_t VesaScreen::GetPixel(int16_t x, int16_t y) {
  return OnReader(*this, [&](auto& r) { return ReadPixel(*this, r, x, y); });
}

void VesaScreen::HLine(int16_t x1, int16_t x2, int16_t y, int32_t colour) {
  OnWriter(*this, [&](auto& w) { DrawHLine(*this, w, x1, x2, y, ColourByte(colour)); });
}

void VesaScreen::PutSprite(int16_t x, int16_t y, LargePtr sprite) {
  OnWriter(*this, [&](auto& w) { DrawSprite(*this, w, x, y, sprite); });
}

void VesaScreen::PutImage(int16_t x, int16_t y, LargePtr image) {
  OnWriter(*this, [&](auto& w) { DrawImage(*this, w, x, y, image); });
}

void VesaScreen::PutPixel(int16_t x, int16_t y, int32_t colour) {
  OnWriter(*this, [&](auto& w) { DrawPixel(*this, w, x, y, ColourByte(colour)); });
}

void VesaScreen::RawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int32_t colour) {
  OnWriter(*this, [&](auto& w) { DrawRawLine(*this, w, x1, y1, x2, y2, ColourByte(colour)); });
}

void VesaScreen::StretchRect(int16_t dx1, int16_t dy1, int16_t dx2, int16_t dy2, Screen& source,
                             int16_t sx1, int16_t sy1, int16_t sx2, int16_t sy2) {
  StretchPlan plan;
  if (!PlanStretchRect(*this, source, dx1, dy1, dx2, dy2, sx1, sy1, sx2, sy2, plan)) return;
  OnWriter(*this, [&](auto& w) { DrawStretch(*this, w, source, plan); });
}

void VesaScreen::VLine(int16_t x, int16_t y1, int16_t y2, int32_t colour) {
  OnWriter(*this, [&](auto& w) { DrawVLine(*this, w, x, y1, y2, ColourByte(colour)); });
}

void VesaScreen::FlipHorizontal() {
  OnMemory(
      *this, [&] { Screen::FlipHorizontal(); }, [&] { FlipBankedRows(*this, false); });
}

void VesaScreen::FlipVertical() {
  OnMemory(
      *this, [&] { Screen::FlipVertical(); }, [&] { FlipBankedRows(*this, true); });
}

}  // namespace glyf
