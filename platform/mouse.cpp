/*
 * Each request loads a function number and up to three 16-bit arguments into a register block,
 * raises the driver's interrupt and picks its answer from the low register halves. The driver
 * keeps the position, limits and counts; nothing is stored here.
 */
#include <glyf/platform/mouse.h>

#include <glyf/platform/dpmi.h>

namespace glyf {

namespace {

constexpr uint8_t kMouseInterrupt = 0x33;

RealModeRegisters Call(uint16_t function, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
  RealModeRegisters r{};
  r.eax = function;
  r.ebx = bx;
  r.ecx = cx;
  r.edx = dx;
  // Clearing on failure keeps arguments from passing as results: ButtonPresses(1) sends 1 in BX,
  // which is also where the count comes back.
  if (!SimulateInterrupt(kMouseInterrupt, r)) r = RealModeRegisters{};
  return r;
}

ButtonCount Counted(uint16_t function, int button) {
  const RealModeRegisters r = Call(function, uint16_t(button));
  // The signed casts matter for positions and motion: FFF8h becomes -8, not 65528.
  return ButtonCount{uint16_t(r.ebx), int16_t(r.ecx), int16_t(r.edx), uint16_t(r.eax)};
}

}  // namespace

int MouseReset() {
  const RealModeRegisters r = Call(0x0000);
  // FFFFh in AX means a driver answered; a failed call leaves 0 and so counts as no mouse.
  if (uint16_t(r.eax) != 0xFFFF) return 0;
  // A driver that reports FFFFh buttons has two.
  return uint16_t(r.ebx) == 0xFFFF ? 2 : int(uint16_t(r.ebx));
}

void ShowMouse() {
  Call(0x0001);
}

void HideMouse() {
  Call(0x0002);
}

MouseStatus MouseState() {
  const RealModeRegisters r = Call(0x0003);
  return MouseStatus{int16_t(r.ecx), int16_t(r.edx), uint16_t(r.ebx)};
}

void SetMousePosition(int x, int y) {
  Call(0x0004, 0, uint16_t(x), uint16_t(y));
}

void SetMouseLimits(int minX, int minY, int maxX, int maxY) {
  // The driver takes one axis per call, minimum in CX and maximum in DX, hence the pairing of
  // arguments.
  Call(0x0007, 0, uint16_t(minX), uint16_t(maxX));
  Call(0x0008, 0, uint16_t(minY), uint16_t(maxY));
}

MouseMotionCount MouseMotion() {
  const RealModeRegisters r = Call(0x000B);
  return MouseMotionCount{int16_t(r.ecx), int16_t(r.edx)};
}

ButtonCount ButtonPresses(int button) {
  return Counted(0x0005, button);
}

ButtonCount ButtonReleases(int button) {
  return Counted(0x0006, button);
}

}  // namespace glyf
