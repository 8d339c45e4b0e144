// Mode setting: SetMode checks and enters, ApplyMode enters. Mode 13h is the VGA's own
// window; a VBE mode gets a linear frame buffer when the BIOS offers one (VBE 2.0 or later,
// PhysBasePtr not 0) and the program allows it, and the bank window otherwise.
//
// A mode is entered only with a usable mode information block: the BIOS answered for the
// mode, and the resolution fits the row table (1 to 4096 rows, rows at least as wide as
// the pitch says). Without one the screen keeps what it had and SetMode returns false, so
// that no surface draws through stale or empty geometry. A mapping of the linear frame
// buffer that fails leaves the mode banked.
#include <algorithm>
#include <cstring>

#include <glyf/platform/dpmi.h>
#include <glyf/platform/runtime.h>
#include <glyf/screen/startup.h>
#include <glyf/vesa/vbe_blocks.h>
#include <glyf/vesa/vesa_screen.h>

namespace glyf {

namespace {

constexpr uint16_t kLinearBit = 0x4000;

// INT 10h with AX and BX through the shared register block; the AX returned.
uint16_t CallBios(uint16_t ax, uint16_t bx) {
  struct RealModeRegisters& r = RealModeRegisters;
  std::memset(&r, 0, sizeof r);
  r.eax = ax;
  r.ebx = bx;
  SimulateInterrupt(0x10, r);
  return uint16_t(r.eax);
}

bool Usable(const ModeInfoBlock& m) {
  return m.xResolution >= 1 && m.yResolution >= 1 && m.yResolution <= Screen::kRows &&
         m.bytesPerScanLine >= m.xResolution;
}

void FillRows(Screen& s, uint16_t pitch) {
  uint32_t offset = 0;
  for (uint32_t& row : s.rows) {
    row = offset;
    offset += pitch;
  }
}

// The OEM string, at most 32 characters up to its first zero byte, in upper case (a to z
// only), holds the word UNIVERSAL.
bool OemNameIsUniversal(FarPtr oem) {
  if (oem.selector == 0 || !SelectorValid(oem.selector)) return false;
  const uint32_t limit = SegmentLimit(oem.selector);
  char name[33] = {};
  for (uint32_t i = 0; i < 32; ++i) {
    const uint32_t at = uint32_t(oem.offset) + i;
    if (at > limit) break;
    char c = char(*ReadBytes(oem.selector, at, 1));
    if (c == 0) break;
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    name[i] = c;
  }
  return std::strstr(name, "UNIVERSAL") != nullptr;
}

// Maps the frame buffer and makes a data selector for it; 0 when either fails. The mapping
// covers every row, also for a mode taller than wide.
uint16_t MapLinearFrameBuffer(const ModeInfoBlock& m) {
  const uint32_t size =
      uint32_t(m.bytesPerScanLine) * std::max<uint32_t>(m.xResolution, m.yResolution);
  const uint32_t linear = MapPhysical(m.physBasePtr, size);
  if (linear == 0) return 0;
  const uint16_t lfb = CreateSelector(linear, size);
  if (lfb == 0) return 0;
  // Present, writable data, accessed; privilege level, granularity and size kept.
  const uint16_t rights = AccessRights(lfb);
  if (!SetAccessRights(lfb, uint16_t((rights & 0xFF70) | 0x0093))) {
    FreeSelector(lfb);
    return 0;
  }
  return lfb;
}

}  // namespace

bool VesaScreen::SetMode(uint16_t mode) {
  if (GetControllerInfo() != kVbeSuccess) return false;
  if (!ModeSupported(mode)) return false;
  return EnterMode(mode);
}

void VesaScreen::ApplyMode(uint16_t mode) {
  EnterMode(mode);
}

bool VesaScreen::EnterMode(uint16_t mode) {
  if (mode != 0x13) return EnterVbeMode(mode);
  GetControllerInfo();
  selector = SelA000;
  kind = Foreign;
  modeSet = 1;
  linearFrameBuffer = 0;
  // A VGA BIOS without VBE does not know 4F02h: its own mode set serves then.
  if (CallBios(0x4F02, 0x13) != kVbeSuccess) CallBios(0x0013, 0);
  ForgetWindowBytes();
  OutPort(0x3C2, 0xE3);
  windowFunction = WindowFunction{EmptyWindowRoutine, FarPtr{}};
  width = 320;
  height = 200;
  maxX = 319;
  maxY = 199;
  FillRows(*this, 320);
  ReadPalette();
  bitsPerPixel = 8;
  return true;
}

bool VesaScreen::EnterVbeMode(uint16_t mode) {
  const bool controllerAnswered = GetControllerInfo() == kVbeSuccess;
  const ControllerInfoBlock controller =
      controllerAnswered ? ReadBlock<ControllerInfoBlock>(controllerInfo) : ControllerInfoBlock{};

  // Linear frame buffer decision.
  uint16_t lfb = 0;
  if (!DisableLinearBuffer && controllerAnswered && (controller.vbeVersion >> 8) >= 2) {
    mode |= kLinearBit;
    if (GetModeInfo(mode) != kVbeSuccess) return false;
    const ModeInfoBlock m = ReadBlock<ModeInfoBlock>(modeInfo);
    if (!Usable(m)) return false;
    if (m.physBasePtr != 0) lfb = MapLinearFrameBuffer(m);
    if (lfb == 0) mode &= 0x3FFF;  // no frame buffer, or its mapping failed: banked
  }

  // The mode as it now stands.
  const uint16_t status = GetModeInfo(mode);
  const ModeInfoBlock m = ReadBlock<ModeInfoBlock>(modeInfo);
  if (status != kVbeSuccess || !Usable(m)) {
    if (lfb != 0) FreeSelector(lfb);
    return false;
  }
  selector = lfb != 0 ? lfb : SelA000;
  kind = Foreign;
  modeSet = 1;
  linearFrameBuffer = lfb != 0;
  width = m.bytesPerScanLine;
  height = m.yResolution;
  maxX = uint16_t(m.xResolution - 1);
  maxY = uint16_t(m.yResolution - 1);
  FillRows(*this, width);

  // Bank table: the window position of each 64 KB of video memory.
  const uint16_t step = m.winGranularity != 0 ? uint16_t(64 / m.winGranularity) : 1;
  bankTable[0] = 0;
  for (int i = 1; i < kBankTableSize; ++i)
    bankTable[i] = uint16_t(bankTable[i - 1] + step);

  // Window routine.
  const bool universal = controllerAnswered && OemNameIsUniversal(controller.oemStringPtr);
  windowFunction = WindowFunction{BiosWindowRoutine, FarPtr{}};
  if (!universal && !ForceBiosWindow && !m.winFuncPtr.IsNil() && windowSelector != 0) {
    SetSelectorBase(windowSelector, uint32_t(m.winFuncPtr.selector) * 16);
    SetSelectorLimit(windowSelector, 0x0000FFFF);
    if (windowCodeSelector != 0) FreeSelector(windowCodeSelector);
    windowCodeSelector = CreateCodeAlias(windowSelector);
    // Without a code alias there is nothing to far-call: the BIOS routine serves.
    if (windowCodeSelector != 0)
      windowFunction =
          WindowFunction{DirectWindowRoutine, FarPtr{m.winFuncPtr.offset, windowCodeSelector}};
  }

  // Read window: A if readable, else B if readable, else as it was.
  if (m.winAAttributes & 0x02)
    readWindow = 0;
  else if (m.winBAttributes & 0x02)
    readWindow = 1;

  CallBios(0x4F02, mode);
  ForgetWindowBytes();  // the mode set put both windows at position 0
  bitsPerPixel = 8;
  ReadPalette();
  readBank = 0;
  writeBank = 0;
  return true;
}

}  // namespace glyf
