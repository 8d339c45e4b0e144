// The runtime's memory and selector services, the access path from a selector and 32-bit
// offset to the bytes it names, far calls and I/O ports.
#pragma once

#include <cstdint>

#include <glyf/platform/dpmi.h>

namespace glyf {

// Global blocks: allocate (flags, size) -> handle; lock -> far pointer at offset 0;
// the handle of a block from its selector; unlock; free. 0 or false on failure.
uint16_t AllocGlobalBlock(uint16_t flags, uint32_t size);
FarPtr LockGlobalBlock(uint16_t handle);
uint16_t GlobalBlockHandle(uint16_t selector);
bool UnlockGlobalBlock(uint16_t handle);
bool FreeGlobalBlock(uint16_t handle);
// The selector increment between the consecutive 64 KB pieces of a huge global block.
uint16_t SelectorInc();

// Selectors: allocate, free, set base and limit (a byte limit; page-granular above 1 MB),
// read the base, make a code alias of a data selector. 0 or false on failure.
uint16_t AllocSelector();
bool FreeSelector(uint16_t selector);
bool SetSelectorBase(uint16_t selector, uint32_t base);
bool SetSelectorLimit(uint16_t selector, uint32_t limit);
uint32_t GetSelectorBase(uint16_t selector);
uint16_t CreateCodeAlias(uint16_t selector);

// Conventional (real-mode addressable) memory: a selector and a real-mode segment.
struct ConventionalBlock {
  uint16_t selector = 0;
  uint16_t segment = 0;
};
ConventionalBlock AllocConventional(uint32_t size);
bool FreeConventional(uint16_t selector);

// The last valid offset of a selector, 0 when it is not valid (the LSL instruction).
uint32_t SegmentLimit(uint16_t selector);
bool SelectorValid(uint16_t selector);

// Changes whenever a host pointer given out before may have become invalid (a descriptor
// changed, memory was mapped or unmapped, the VGA window moved, a new machine). A host
// pointer kept from one operation to the next is valid only while the value stays the same.
extern const uint64_t* const MemoryEpoch;

// How bytes are reached: a host pointer for [offset, offset + count) of a selector's memory,
// valid until the memory behind it moves (the VGA window) or is freed. Outside the limit it
// is a general protection fault, as on the real machine: callers stay inside.
uint8_t* ReadBytes(uint16_t selector, uint32_t offset, uint32_t count);
uint8_t* WriteBytes(uint16_t selector, uint32_t offset, uint32_t count);
uint8_t* ReadWriteBytes(uint16_t selector, uint32_t offset, uint32_t count);

// Far call of the routine at codeSelector:offset with BX and DX (and AX) as registers.
struct FarCallRegisters {
  uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
};
void FarCall(uint16_t codeSelector, uint16_t offset, FarCallRegisters& registers);

// I/O ports.
uint8_t InPort(uint16_t port);
void OutPort(uint16_t port, uint8_t value);

}  // namespace glyf
