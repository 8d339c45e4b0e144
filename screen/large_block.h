// Large memory blocks: blocks of any 32-bit size that one selector reaches with 32-bit
// offsets, with moves, fills and transfers to and from files through a 32 KB buffer.
#pragma once

#include <cstdint>

#include <glyf/platform/files.h>

namespace glyf {

#pragma pack(push, 1)
// A byte in a large block: a 32-bit offset, then a 16-bit selector. Null = 0:0.
struct LargePtr {
  uint32_t offset = 0;
  uint16_t selector = 0;
  bool IsNull() const { return offset == 0 && selector == 0; }
};
#pragma pack(pop)
static_assert(sizeof(LargePtr) == 6);

// Allocates a zero-based block of size bytes (contents as the runtime gives them);
// selector receives it, or 0 when the runtime refuses, the block is not at offset 0, or its
// 64 KB pieces are not contiguous in linear memory.
void AllocLarge(uint16_t& selector, int32_t size);
// Releases the block and sets selector to 0; nothing when it is already 0.
void FreeLarge(uint16_t& selector);

// Copies count bytes from source to dest (overlapping ranges copy as if through a buffer).
void MoveLarge(LargePtr source, LargePtr dest, uint32_t count);
// Sets count bytes, count 16-bit words, or count 32-bit words to value.
void FillLarge(LargePtr dest, uint32_t count, uint8_t value);
void FillLargeWords(LargePtr dest, uint32_t count, uint16_t value);
void FillLargeDwords(LargePtr dest, uint32_t count, uint32_t value);

// Reads up to count bytes from the file's current position to dest, or writes them from
// source, in pieces of 32768 bytes through one heap buffer; done = bytes moved. The
// transfer stops at the first short piece.
void ReadLarge(File& file, LargePtr dest, int32_t count, int32_t& done);
void WriteLarge(File& file, LargePtr source, int32_t count, int32_t& done);

}  // namespace glyf
