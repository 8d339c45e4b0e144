// VesaScreen's construction and destruction, and the library-wide VESA settings.
#include <glyf/vesa/vesa_screen.h>

#include <cstring>

#include <glyf/platform/runtime.h>
#include <glyf/screen/startup.h>

namespace glyf {

bool DisableLinearBuffer = false;
bool ForceBiosWindow = false;
struct RealModeRegisters RealModeRegisters = {};

namespace {

// How the copies of the Screen versions read rows from a banked video screen. A view of
// the window (a plain Screen with SelA000) is read in place when the window holds it.
void ReadRowOfVideoScreen(Screen& source, uint16_t x, uint16_t y, LargePtr dest, uint16_t count) {
  if (auto* video = dynamic_cast<VesaScreen*>(&source)) {
    video->ReadVideoRow(x, y, dest, count);
    return;
  }
  if (count == 0 || y >= Screen::kRows) return;
  const uint64_t first = uint64_t(source.baseOffset) + source.rows[y] + x;
  if (first + count - 1 > SegmentLimit(source.selector)) return;
  std::memmove(WriteBytes(dest.selector, dest.offset, count),
               ReadBytes(source.selector, uint32_t(first), count), count);
}

FarPtr AllocBlock(uint32_t size) {
  ConventionalBlock block = AllocConventional(size);
  return FarPtr{0, block.selector};
}

}  // namespace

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
  ReadVideoRowOf = ReadRowOfVideoScreen;
}

void VesaScreen::Destroy() {
  Screen::Destroy();
  if (modeSet) {
    struct RealModeRegisters& r = RealModeRegisters;
    std::memset(&r, 0, sizeof r);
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
  selector = 0;
  ForgetWindowBytes();
}

}  // namespace glyf
