// Large memory blocks: blocks of any 32-bit size that one selector reaches with 32-bit
// offsets, with moves, fills and transfers to and from files through a 32 KB buffer.
#pragma once

#include <cstdint>

#include <glyf/platform/files.h>

namespace glyf {

#pragma pack(push, 1)
/// A byte in a large block: a 32-bit offset, then a 16-bit selector. Null = 0:0.
struct LargePtr {
  uint32_t offset = 0;    ///< 32-bit offset within the block
  uint16_t selector = 0;  ///< the block's selector
  /// True for 0:0.
  bool IsNull() const { return offset == 0 && selector == 0; }
};
#pragma pack(pop)
static_assert(sizeof(LargePtr) == 6);

/// Allocates a zero-based block of size bytes (contents as the runtime gives them);
/// selector receives it, or 0 when the runtime refuses, the block is not at offset 0, or its
/// 64 KB pieces are not contiguous in linear memory.
void AllocLarge(uint16_t& selector, int32_t size);
/// Releases the block and sets selector to 0; nothing when it is already 0.
void FreeLarge(uint16_t& selector);

/// Copies count bytes from source to dest (overlapping ranges copy as if through a buffer).
void MoveLarge(LargePtr source, LargePtr dest, uint32_t count);
/// Sets count bytes from dest to value.
void FillLarge(LargePtr dest, uint32_t count, uint8_t value);
/// Sets count 16-bit words from dest to value.
void FillLargeWords(LargePtr dest, uint32_t count, uint16_t value);
/// Sets count 32-bit words from dest to value.
void FillLargeDwords(LargePtr dest, uint32_t count, uint32_t value);

// Transfers between files and large blocks move pieces of 32768 bytes through one heap
// buffer and stop at the first short piece.

/// Reads up to count bytes from the file's current position to dest; done = bytes read.
void ReadLarge(File& file, LargePtr dest, int32_t count, int32_t& done);
/// Writes up to count bytes from source at the file's current position; done = bytes written.
void WriteLarge(File& file, LargePtr source, int32_t count, int32_t& done);

}  // namespace glyf
