// VesaScreen's construction and destruction, and the library-wide VESA settings.
#include <glyf/vesa/vesa_screen.h>

#include <cstring>

#include <glyf/platform/runtime.h>
#include <glyf/screen/engine/device_engine.h>
#include <glyf/screen/startup.h>
#include <glyf/vesa/engine/device_access.h>

namespace glyf {

// Construction reserves the selector and the two blocks that mode setting needs later; Destroy
// gives them back and leaves zeroed handles, which a repeated call skips.
bool DisableLinearBuffer = false;
bool ForceBiosWindow = false;
struct RealModeRegisters RealModeRegisters = {};

namespace {

FarPtr AllocBlock(uint32_t size) {
  ConventionalBlock block = AllocConventional(size);
  // The offset must be 0, since CallVbe hands the BIOS ES:0 taken from the selector's base alone.
  return FarPtr{0, block.selector};
}

}  // namespace

// Bank -1 equals no real bank, so the first banked access counts as a bank change.
VesaScreen::VesaScreen()
    : controllerInfo(),
      modeInfo(),
      windowFunction(),
      bankTable(),
      writeBank(-1),
      readBank(-1),
      readWindow(0),
      windowSelector(0),
      windowCodeSelector(0),
      modeSet(0),
      linearFrameBuffer(0) {
  windowSelector = AllocSelector();
  modeInfo = AllocBlock(514);
  controllerInfo = AllocBlock(512);
  deviceEngine = &VesaEngine;
}

void VesaScreen::Destroy() {
  Screen::Destroy();
  if (modeSet) {
    struct RealModeRegisters& r = RealModeRegisters;
    std::memset(&r, 0, sizeof r);
    // AH = 00h sets a video mode and AL = 03h selects 80-column text.
    r.eax = 0x0003;
    SimulateInterrupt(0x10, r);
  }
  if (windowSelector != 0) FreeSelector(windowSelector);
  if (windowCodeSelector != 0) FreeSelector(windowCodeSelector);
  windowSelector = windowCodeSelector = 0;
  if (!controllerInfo.IsNil()) FreeConventional(controllerInfo.selector);
  if (!modeInfo.IsNil()) FreeConventional(modeInfo.selector);
  controllerInfo = modeInfo = FarPtr{};
  // What is left draws nothing: the window code and blocks are gone.
  windowFunction = WindowFunction{EmptyWindowRoutine, FarPtr{}};
  modeSet = 0;
  // CopyScreen tests for selector 0 and returns before it copies.
  selector = 0;
  // WindowEpoch is never 0, so window bytes resolved earlier cannot be reused.
  ForgetWindowBytes();
}

}  // namespace glyf
