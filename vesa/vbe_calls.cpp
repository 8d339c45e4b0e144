// The VBE information calls: controller (4F00h) and mode (4F01h) information through the
// DPMI host's simulated real-mode interrupt, and the mode acceptance test.
#include <cstring>

#include <glyf/platform/dpmi.h>
#include <glyf/platform/runtime.h>
#include <glyf/vesa/vbe_blocks.h>
#include <glyf/vesa/vesa_screen.h>

namespace glyf {

namespace {

// INT 10h with EAX and ECX, ES:0 at the block; the AX the BIOS returned.
uint16_t CallVbe(uint32_t eax, uint32_t ecx, FarPtr block) {
  struct RealModeRegisters& r = RealModeRegisters;
  std::memset(&r, 0, sizeof r);
  r.eax = eax;
  r.ecx = ecx;
  r.edi = 0;
  r.es = SegmentOf(block);
  r.sp = 0;  // SS:SP 0: the host supplies a stack
  r.ss = 0;
  SimulateInterrupt(0x10, r);
  return uint16_t(r.eax);
}

// A real-mode far pointer of the block becomes selector:offset.
void RewritePointer(FarPtr block, uint16_t at) {
  uint8_t* p = ReadWriteBytes(block.selector, block.offset + at, 4);
  const uint16_t segment = uint16_t(p[2] | p[3] << 8);
  const uint16_t selector = SegmentToSelector(segment);
  p = ReadWriteBytes(block.selector, block.offset + at, 4);
  p[2] = uint8_t(selector);
  p[3] = uint8_t(selector >> 8);
}

}  // namespace

uint16_t VesaScreen::GetControllerInfo() {
  if (controllerInfo.IsNil()) return 0;  // no block: nothing asked, nothing answered
  std::memcpy(WriteBytes(controllerInfo.selector, controllerInfo.offset, 4), "VBE2", 4);
  const uint16_t status = CallVbe(0x4F00, 0, controllerInfo);
  // A failed call leaves no pointers to rewrite: the block holds what it held.
  if (status == kVbeSuccess) {
    RewritePointer(controllerInfo, offsetof(ControllerInfoBlock, videoModePtr));
    RewritePointer(controllerInfo, offsetof(ControllerInfoBlock, oemStringPtr));
    RewritePointer(controllerInfo, offsetof(ControllerInfoBlock, oemVendorNamePtr));
    RewritePointer(controllerInfo, offsetof(ControllerInfoBlock, oemProductRevPtr));
  }
  return status;
}

uint16_t VesaScreen::GetModeInfo(uint16_t mode) {
  if (modeInfo.IsNil()) return 0;
  return CallVbe(0x4F01, mode, modeInfo);
}

bool VesaScreen::ModeSupported(uint16_t mode) {
  if (mode < 0x100) return mode == 0x13;
  // A failed call leaves the block as an earlier call wrote it: only a fresh answer counts.
  if (GetModeInfo(mode) != kVbeSuccess) return false;
  return ReadBlock<ModeInfoBlock>(modeInfo).modeAttributes & 0x0001;
}

}  // namespace glyf
