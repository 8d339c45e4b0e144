/*
 * Forwards each service to the one emulated machine: block and selector management to its runtime
 * part, port traffic to its ports, and limits and byte access to the machine itself. Results are
 * repacked into the library's own structs, so callers need no machine types.
 */
#include <glyf/platform/runtime.h>

#include <glyf/machine/pc.h>

namespace glyf {

// Callers read the machine's own counters through these pointers, so comparing a saved value with
// the current one takes no call.
const uint64_t* const MemoryEpoch = &machine::memoryEpoch;
const uint64_t* const WindowEpoch = &machine::windowEpoch;

namespace {
machine::Pc& Pc() {
  return machine::ThePc();
}
}  // namespace

uint16_t AllocGlobalBlock(uint16_t flags, uint32_t size) {
  return Pc().runtime.AllocGlobal(flags, size);
}

FarPtr LockGlobalBlock(uint16_t handle) {
  FarPtr p;
  // A fresh pointer is returned on failure, so nothing the lock may have written to p gets out.
  if (!Pc().runtime.LockGlobal(handle, p.selector, p.offset)) return FarPtr{};
  return p;
}

uint16_t GlobalBlockHandle(uint16_t selector) {
  return Pc().runtime.HandleOf(selector);
}
bool UnlockGlobalBlock(uint16_t handle) {
  return Pc().runtime.UnlockGlobal(handle);
}
bool FreeGlobalBlock(uint16_t handle) {
  return Pc().runtime.FreeGlobal(handle);
}
uint16_t SelectorInc() {
  return machine::RuntimeMemory::SelectorInc();
}

uint16_t AllocSelector() {
  return Pc().runtime.AllocSelector();
}
bool FreeSelector(uint16_t selector) {
  return Pc().runtime.FreeSelector(selector);
}
bool SetSelectorBase(uint16_t selector, uint32_t base) {
  return Pc().runtime.SetSelectorBase(selector, base);
}
bool SetSelectorLimit(uint16_t selector, uint32_t limit) {
  return Pc().runtime.SetSelectorLimit(selector, limit);
}
uint32_t GetSelectorBase(uint16_t selector) {
  return Pc().runtime.SelectorBase(selector);
}
uint16_t CreateCodeAlias(uint16_t selector) {
  return Pc().runtime.CreateCodeAlias(selector);
}

ConventionalBlock AllocConventional(uint32_t size) {
  machine::ConventionalAllocation a = Pc().runtime.AllocConventional(size);
  // Both fields are 16-bit, so a swap would compile unnoticed: the selector is for protected-mode
  // access, while real-mode code reaches the block at segment * 16, 2000h giving linear 20000h.
  return ConventionalBlock{a.selector, a.segment};
}

bool FreeConventional(uint16_t selector) {
  return Pc().runtime.FreeConventional(selector);
}

uint32_t SegmentLimit(uint16_t selector) {
  // A valid one-byte segment also has limit 0, so SelectorValid is what tells it from an invalid
  // selector.
  return Pc().Limit(selector);
}
bool SelectorValid(uint16_t selector) {
  return Pc().ValidSelector(selector);
}
bool FollowsWindow(uint16_t selector, uint32_t offset, uint32_t count) {
  return Pc().FollowsWindow(selector, offset, count);
}

uint8_t* ReadBytes(uint16_t selector, uint32_t offset, uint32_t count) {
  // The last byte used is offset + count - 1: with limit FFFFh, offset FFF0h allows a count of 16
  // at most.
  return Pc().Resolve(selector, offset, count, machine::Access::Read);
}
uint8_t* WriteBytes(uint16_t selector, uint32_t offset, uint32_t count) {
  return Pc().Resolve(selector, offset, count, machine::Access::Write);
}
uint8_t* ReadWriteBytes(uint16_t selector, uint32_t offset, uint32_t count) {
  return Pc().Resolve(selector, offset, count, machine::Access::ReadWrite);
}

BytesView ViewBytes(uint16_t selector, uint32_t offset, uint32_t count, bool write) {
  const machine::HostView v =
      Pc().View(selector, offset, count, write ? machine::Access::Write : machine::Access::Read);
  BytesView b;
  // This copies the address of the window's host pointer, not its present value, which is why
  // Bytes() can follow a later move.
  b.moving = v.moving;
  b.fixed = v.fixed;
  b.offset = v.offset;
  return b;
}

void FarCall(uint16_t codeSelector, uint16_t offset, FarCallRegisters& r) {
  // The routine works on a copy, and r takes the results only once it has returned.
  machine::FarCallRegisters m{r.ax, r.bx, r.cx, r.dx};
  machine::FarCall(codeSelector, offset, m);
  r = FarCallRegisters{m.ax, m.bx, m.cx, m.dx};
}

uint8_t InPort(uint16_t port) {
  return Pc().ports.Read(port);
}
void OutPort(uint16_t port, uint8_t value) {
  Pc().ports.Write(port, value);
}

}  // namespace glyf
