// The three window routines, each called with BX = window (BH 0, BL 0 = A, 1 = B) and
// DX = position in granularity units.
#include <cstring>

#include <glyf/platform/runtime.h>
#include <glyf/vesa/bank_window.h>
#include <glyf/vesa/vesa_screen.h>

namespace glyf {

void EmptyWindowRoutine(const VesaScreen&, uint16_t, uint16_t) {}

void BiosWindowRoutine(const VesaScreen&, uint16_t bx, uint16_t dx) {
  // A block of its own: the window moves in the middle of drawing, and the caller's
  // registers (AX above all) stay as they were.
  struct RealModeRegisters r;
  std::memset(&r, 0, sizeof r);
  r.eax = 0x4F05;
  r.ebx = bx;
  r.edx = dx;
  SimulateInterrupt(0x10, r);
}

void DirectWindowRoutine(const VesaScreen& screen, uint16_t bx, uint16_t dx) {
  FarCallWindowCode(screen, bx, dx);
}

}  // namespace glyf
