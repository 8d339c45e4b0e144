/*
 * Wraps interrupt 31h services as plain functions: registers go into a DpmiCall, Run passes it to
 * the one emulated machine, and most wrappers turn a set carry into false or 0. The descriptor
 * editors read all eight bytes, change some and write them back, so the other fields keep the
 * host's values.
 */
#include <glyf/platform/dpmi.h>

#include <glyf/machine/dpmi_host.h>
#include <glyf/machine/pc.h>

namespace glyf {

namespace {

machine::DpmiCall Call(uint16_t function) {
  machine::DpmiCall call;
  call.ax = function;
  return call;
}

bool Run(machine::DpmiCall& call) {
  machine::Int31(machine::ThePc(), call);
  return !call.carry;
}

// 0001h; a descriptor that a failed CreateSelector allocated goes back to the host.
void FreeDescriptor(uint16_t selector) {
  machine::DpmiCall c = Call(0x0001);
  c.bx = selector;
  Run(c);
}

}  // namespace

bool SimulateInterrupt(uint8_t interrupt, RealModeRegisters& registers) {
  machine::DpmiCall c = Call(0x0300);
  // BL is the interrupt and BH is 1: interrupt 10h gives 0110h.
  c.bx = uint16_t(0x0100 | interrupt);
  c.cx = 0;
  c.esdi = &registers;
  return Run(c);
}

uint16_t SegmentToSelector(uint16_t segment) {
  machine::DpmiCall c = Call(0x0002);
  c.bx = segment;
  Run(c);
  return c.ax;
}

FarPtr RealToProtected(uint16_t segment, uint16_t offset) {
  return FarPtr{offset, SegmentToSelector(segment)};
}

uint32_t SelectorBase(uint16_t selector) {
  machine::DpmiCall c = Call(0x0006);
  c.bx = selector;
  if (!Run(c)) return 0;
  // CX is the high half: CX = 000Ah and DX = 0 give A0000h.
  return uint32_t(c.cx) << 16 | c.dx;
}

uint16_t AllocateDescriptors(uint16_t count) {
  if (count == 0) return 0;
  machine::DpmiCall c = Call(0x0000);
  c.cx = count;
  return Run(c) ? c.ax : 0;
}

bool GetDescriptor(uint16_t selector, uint8_t buffer[8]) {
  machine::DpmiCall c = Call(0x000B);
  c.bx = selector;
  c.esdi = buffer;
  return Run(c);
}

bool SetDescriptor(uint16_t selector, const uint8_t buffer[8]) {
  if (selector == 0) return false;
  machine::DpmiCall c = Call(0x000C);
  c.bx = selector;
  c.esdi = const_cast<uint8_t*>(buffer);
  return Run(c);
}

uint16_t AccessRights(uint16_t selector) {
  uint8_t d[8];
  if (!GetDescriptor(selector, d)) return 0;
  return uint16_t(d[5] | d[6] << 8);
}

// Bits 8 to 11 of rights land on limit bits 16 to 19, so start from the value AccessRights returns
// to keep the limit.
bool SetAccessRights(uint16_t selector, uint16_t rights) {
  if (selector == 0) return false;
  uint8_t d[8];
  if (!GetDescriptor(selector, d)) return false;
  d[5] = uint8_t(rights);
  d[6] = uint8_t(rights >> 8);
  return SetDescriptor(selector, d);
}

uint32_t MapPhysical(uint32_t address, uint32_t size) {
  machine::DpmiCall c = Call(0x0800);
  c.bx = uint16_t(address >> 16);
  c.cx = uint16_t(address);
  c.si = uint16_t(size >> 16);
  c.di = uint16_t(size);
  if (!Run(c)) return 0;
  return uint32_t(c.bx) << 16 | c.cx;
}

void SetLimitFromSize(uint8_t d[8], uint32_t size) {
  // Size 10000h gives limit FFFFh in bytes; size 200000h gives 1FFFFFh, stored as 1FFh with the
  // granularity bit.
  uint32_t limit = size == 0 ? 0 : size - 1;
  if (limit >= 0x100000) {
    limit >>= 12;
    d[6] |= 0x80;
  }
  d[0] = uint8_t(limit);
  d[1] = uint8_t(limit >> 8);
  // Bits are only added to byte 6, so its low four bits and granularity bit must be clear on
  // entry.
  d[6] |= uint8_t((limit >> 16) & 0x0F);
}

uint16_t CreateSelector(uint32_t base, uint32_t size) {
  uint16_t selector = AllocateDescriptors(1);
  if (selector == 0) return 0;
  uint8_t d[8];
  // The comma expression gives the descriptor back before returning 0, so a failure does not use
  // one up.
  if (!GetDescriptor(selector, d)) return FreeDescriptor(selector), 0;
  d[2] = uint8_t(base);
  d[3] = uint8_t(base >> 8);
  d[4] = uint8_t(base >> 16);
  d[7] = uint8_t(base >> 24);
  SetLimitFromSize(d, size);
  d[6] &= uint8_t(~0x40);  // 16-bit segment
  if (!SetDescriptor(selector, d)) return FreeDescriptor(selector), 0;
  return selector;
}

}  // namespace glyf
