/*
 * Obtains global memory blocks, makes one selector span a whole block, and moves, fills and
 * streams data through such selectors. AllocLarge yields the selector that callers pair with a
 * 32-bit offset in a LargePtr; FreeLarge finds the block's handle again from that selector alone,
 * so no other record is kept. The moves and fills resolve their whole range to a plain pointer
 * before they touch a byte. ReadLarge and WriteLarge share one loop that stages each piece in a
 * heap buffer.
 */
#include <glyf/screen/large_block.h>

#include <cstring>
#include <memory>
#include <new>

#include <glyf/platform/dpmi.h>
#include <glyf/platform/runtime.h>

namespace glyf {

namespace {

constexpr uint32_t kPiece = 65536;
constexpr uint32_t kTransferBuffer = 32768;

void ReleaseBlock(uint16_t selector) {
  uint16_t handle = GlobalBlockHandle(selector);
  UnlockGlobalBlock(handle);
  FreeGlobalBlock(handle);
}

}  // namespace

void AllocLarge(uint16_t& selector, int32_t size) {
  uint32_t bytes = uint32_t(size);
  // Cleared first, so that every early return reports failure.
  selector = 0;
  uint16_t handle = AllocGlobalBlock(0, bytes);
  if (handle == 0) return;
  FarPtr p = LockGlobalBlock(handle);
  if (p.selector == 0 || p.offset != 0) {
    UnlockGlobalBlock(handle);
    FreeGlobalBlock(handle);
    return;
  }
  uint32_t base = SelectorBase(p.selector);
  // Rounds up: 150000 bytes are 2 full pieces and a remainder, so 3.
  uint32_t pieces = bytes / kPiece + (bytes % kPiece != 0 ? 1 : 0);
  bool contiguous = true;
  for (uint32_t i = 1; i < pieces && contiguous; ++i) {
    // Piece i has its own selector, SelectorInc() * i above the first. One limit can cover them
    // all only if each base lies exactly i * 64 KB above the first.
    uint16_t piece = uint16_t(p.selector + SelectorInc() * i);
    contiguous = SelectorBase(piece) == base + i * kPiece;
  }
  uint8_t d[8];
  // One descriptor for the whole block. A descriptor that cannot be read or written back
  // would leave a block reachable only in its first piece, so that counts as a failure.
  if (contiguous && GetDescriptor(p.selector, d)) {
    SetLimitFromSize(d, bytes);
    // Byte 6 also holds the top limit bits and the granularity flag, so only this bit is cleared.
    d[6] &= uint8_t(~0x40);  // 16-bit segment
    if (SetDescriptor(p.selector, d)) {
      selector = p.selector;
      return;
    }
  }
  ReleaseBlock(p.selector);
}

void FreeLarge(uint16_t& selector) {
  if (selector == 0) return;
  ReleaseBlock(selector);
  selector = 0;
}

// A zero count returns before either pointer is resolved, so null pointers are accepted then.
void MoveLarge(LargePtr source, LargePtr dest, uint32_t count) {
  if (count == 0) return;
  const uint8_t* from = ReadBytes(source.selector, source.offset, count);
  uint8_t* to = WriteBytes(dest.selector, dest.offset, count);
  std::memmove(to, from, count);
}

void FillLarge(LargePtr dest, uint32_t count, uint8_t value) {
  if (count == 0) return;
  std::memset(WriteBytes(dest.selector, dest.offset, count), value, count);
}

void FillLargeWords(LargePtr dest, uint32_t count, uint16_t value) {
  if (count == 0) return;
  uint8_t* to = WriteBytes(dest.selector, dest.offset, count * 2);
  // memcpy lets dest start at an odd offset.
  for (uint32_t i = 0; i < count; ++i)
    std::memcpy(to + 2 * i, &value, 2);
}

void FillLargeDwords(LargePtr dest, uint32_t count, uint32_t value) {
  if (count == 0) return;
  uint8_t* to = WriteBytes(dest.selector, dest.offset, count * 4);
  for (uint32_t i = 0; i < count; ++i)
    std::memcpy(to + 4 * i, &value, 4);
}

namespace {

enum class Direction { Read, Write };

// The one routine behind ReadLarge and WriteLarge.
void TransferLarge(File& file, LargePtr at, int32_t count, int32_t& done, Direction direction) {
  uint32_t pieces = uint32_t(count) / kTransferBuffer;
  uint32_t rest = uint32_t(count) % kTransferBuffer;
  // Starts as a full piece so that a count below 32768, which has no full pieces, still reaches
  // the rest.
  uint32_t last = kTransferBuffer;
  done = 0;
  if (count <= 0) return;
  std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[kTransferBuffer]);
  if (!buffer) return;
  auto move = [&](uint32_t length) {
    if (direction == Direction::Read) {
      last = ReadSome(file, buffer.get(), length);
      // Only the bytes the file delivered are resolved and copied; dest beyond them is untouched.
      if (last) std::memcpy(WriteBytes(at.selector, at.offset, last), buffer.get(), last);
    } else {
      std::memcpy(buffer.get(), ReadBytes(at.selector, at.offset, length), length);
      last = WriteSome(file, buffer.get(), length);
    }
    // Advances by the requested length even after a short piece, which is harmless because no move
    // follows one.
    at.offset += length;
    done += int32_t(last);
  };
  for (uint32_t i = 0; i < pieces; ++i) {
    move(kTransferBuffer);
    if (last < kTransferBuffer) break;
  }
  if (last == kTransferBuffer && rest > 0) move(rest);
}

}  // namespace

void ReadLarge(File& file, LargePtr dest, int32_t count, int32_t& done) {
  TransferLarge(file, dest, count, done, Direction::Read);
}

void WriteLarge(File& file, LargePtr source, int32_t count, int32_t& done) {
  TransferLarge(file, source, count, done, Direction::Write);
}

}  // namespace glyf
