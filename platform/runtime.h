// The runtime's memory and selector services, the access path from a selector and 32-bit
// offset to the bytes it names, far calls and I/O ports.
#pragma once

#include <cstddef>
#include <cstdint>

#include <glyf/platform/dpmi.h>

namespace glyf {

// Global blocks of extended memory; 0 or false on failure.

/// Allocates a block of size bytes; its handle.
uint16_t AllocGlobalBlock(uint16_t flags, uint32_t size);
/// Locks the block; a far pointer to its offset 0.
FarPtr LockGlobalBlock(uint16_t handle);
/// The handle of the block that selector names.
uint16_t GlobalBlockHandle(uint16_t selector);
/// Unlocks the block.
bool UnlockGlobalBlock(uint16_t handle);
/// Frees the block.
bool FreeGlobalBlock(uint16_t handle);
/// The selector increment between the consecutive 64 KB pieces of a huge global block.
uint16_t SelectorInc();

// Selectors; 0 or false on failure.

/// Allocates a data selector.
uint16_t AllocSelector();
/// Frees a selector.
bool FreeSelector(uint16_t selector);
/// Sets the 32-bit linear base.
bool SetSelectorBase(uint16_t selector, uint32_t base);
/// Sets the limit, the last valid offset (page-granular above 1 MB).
bool SetSelectorLimit(uint16_t selector, uint32_t limit);
/// The 32-bit linear base.
uint32_t GetSelectorBase(uint16_t selector);
/// A code selector for the same memory as a data selector.
uint16_t CreateCodeAlias(uint16_t selector);

/// Conventional (real-mode addressable) memory: a selector and a real-mode segment.
struct ConventionalBlock {
  uint16_t selector = 0;  ///< protected-mode selector; 0 on failure
  uint16_t segment = 0;   ///< real-mode segment of the same memory
};
/// Allocates size bytes of conventional memory.
ConventionalBlock AllocConventional(uint32_t size);
/// Frees the conventional block that selector names.
bool FreeConventional(uint16_t selector);

/// The last valid offset of a selector, 0 when it is not valid (the LSL instruction).
uint32_t SegmentLimit(uint16_t selector);
/// True when selector names a valid descriptor.
bool SelectorValid(uint16_t selector);

/// Changes whenever a host pointer given out before may have become invalid (a descriptor
/// changed, memory was mapped or unmapped, a new machine). A host pointer kept from one
/// operation to the next is valid only while the value stays the same; a pointer into the
/// VGA window at A0000h (see FollowsWindow) only while *WindowEpoch stays the same.
extern const uint64_t* const MemoryEpoch;
/// Changes whenever *MemoryEpoch does and whenever the VGA window moves: the host bytes of
/// the window follow its position.
extern const uint64_t* const WindowEpoch;
/// True when the host bytes of [offset, offset + count) of selector's memory may show the
/// VGA window, and so are good only while *WindowEpoch keeps its value (also true for an
/// invalid selector or a range without memory, which nothing should keep).
bool FollowsWindow(uint16_t selector, uint32_t offset, uint32_t count);

// How bytes are reached: a host pointer for [offset, offset + count) of a selector's memory,
// valid until the memory behind it moves (the VGA window) or is freed. Outside the limit it
// is a general protection fault, as on the real machine: callers stay inside.

/// Host bytes to read [offset, offset + count) of selector's memory.
uint8_t* ReadBytes(uint16_t selector, uint32_t offset, uint32_t count);
/// Host bytes to write [offset, offset + count) of selector's memory.
uint8_t* WriteBytes(uint16_t selector, uint32_t offset, uint32_t count);
/// Host bytes to read and write [offset, offset + count) of selector's memory.
uint8_t* ReadWriteBytes(uint16_t selector, uint32_t offset, uint32_t count);

/// Host bytes of a selector's range resolved once (see ViewBytes).
struct BytesView {
  uint8_t* const* moving = nullptr;  ///< for memory showing the VGA window: its host address
  uint8_t* fixed = nullptr;          ///< else the range's host bytes
  size_t offset = 0;                 ///< the range's place from *moving
  /// The range's host bytes now: for the VGA window, where the window shows now.
  uint8_t* Bytes() const { return moving ? *moving + offset : fixed; }
};
/// Resolves [offset, offset + count) of selector's memory for reading (write false) or
/// writing, with the checks and faults of ReadBytes and WriteBytes, into a view that is good
/// while *MemoryEpoch keeps its value: after a move of the VGA window, Bytes() gives the
/// bytes the window shows where it is now without resolving the selector again.
BytesView ViewBytes(uint16_t selector, uint32_t offset, uint32_t count, bool write);

/// Far call of the routine at codeSelector:offset with BX and DX (and AX) as registers.
struct FarCallRegisters {
  ///@{
  /// A 16-bit register, passed in and read back.
  uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
  ///@}
};
/// Calls the routine at codeSelector:offset with the registers (a fault when there is none).
void FarCall(uint16_t codeSelector, uint16_t offset, FarCallRegisters& registers);

/// Reads a byte from an I/O port.
uint8_t InPort(uint16_t port);
/// Writes a byte to an I/O port.
void OutPort(uint16_t port, uint8_t value);

}  // namespace glyf
