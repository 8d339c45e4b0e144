/*
 * Hands out global blocks, selectors and conventional memory, and reports a refusal as 0, false or
 * an empty result. A global block joins a gap in the linear space, host memory mapped there and a
 * run of descriptors; AllocGlobal undoes the earlier steps when a later one fails, and FreeGlobal
 * releases all three. Conventional memory is mapped with the machine, so allocating it takes only
 * a descriptor and an entry in the bookkeeping. The bookkeeping maps are the record of what is
 * free: both allocators search them for the first gap that fits.
 */
#include <glyf/machine/runtime_memory.h>

#include <new>
#include <stdexcept>

#include <glyf/machine/pc.h>

namespace machine {

namespace {
constexpr uint32_t kPiece = 0x10000;
constexpr uint32_t kPage = 0x1000;
}  // namespace

uint32_t RuntimeMemory::FindLinearGap(uint32_t size) const {
  uint64_t candidate = kExtendedBase;
  // The blocks are kept by handle, so they are sorted by base here for one pass upwards through
  // the gaps.
  std::map<uint32_t, uint32_t> used;  // base -> size
  for (const auto& [handle, b] : blocks_)
    used[b.base] = b.size;
  for (const auto& [base, length] : used) {
    if (candidate + size <= base) break;
    // The next candidate is the first page boundary after the block: one at 100000h of 1234h bytes
    // moves it to 102000h.
    candidate =
        std::max<uint64_t>(candidate, (uint64_t(base) + length + kPage - 1) / kPage * kPage);
  }
  // 0 can stand for "no room" because the search starts at kExtendedBase.
  if (candidate + size > kExtendedBase + ExtendedBytes()) return 0;
  return uint32_t(candidate);
}

uint64_t RuntimeMemory::ExtendedBytes() const {
  return uint64_t(pc_.settings.memoryMiB) << 20;
}

uint16_t RuntimeMemory::AllocGlobal(uint16_t, uint32_t size) {
  Faults& f = pc_.faults;
  if (f.refuseNextAllocation) {
    f.refuseNextAllocation = false;
    return 0;
  }
  if (size == 0) return 0;
  uint32_t base = FindLinearGap(size);
  if (base == 0) return 0;
  // Tested before the count is narrowed to 16 bits. There is one descriptor for each started 64
  // KB: 18000h bytes take 2 pieces, with limits FFFFh and 7FFFh.
  if ((uint64_t(size) + kPiece - 1) / kPiece > 0x1FFF) return 0;
  const uint16_t pieces = uint16_t((uint64_t(size) + kPiece - 1) / kPiece);
  // The host memory first: when the host has none, the runtime refuses the block as it
  // refuses one that does not fit, and nothing else has changed yet.
  std::unique_ptr<RamRegion> region;
  uint16_t handle = nextHandle_;
  try {
    // New blocks hold a pattern, not zeros: whoever needs zeros clears the block.
    // Whole pages, as a page-granular limit (blocks of 1 MB and more) promises them.
    region = std::make_unique<RamRegion>(base, (size + kPage - 1) / kPage * kPage, 0xCC);
    // The entry is made before the descriptors are taken, so that a failure of the map has nothing
    // to undo. Its selector stays 0 until the region is mapped.
    blocks_[handle] = Block{0, pieces, base, size};
  } catch (const std::bad_alloc&) {
    return 0;
  } catch (const std::length_error&) {
    return 0;
  }
  uint16_t first = pc_.descriptors.Allocate(pieces);
  if (first == 0) {
    blocks_.erase(handle);
    return 0;
  }
  bool outOfLine = pieces > 1 && f.nextHugeNotContiguous;
  // Used up only by a block of several pieces; a smaller one leaves the fault waiting.
  if (pieces > 1) f.nextHugeNotContiguous = false;
  for (uint16_t i = 0; i < pieces; ++i) {
    Descriptor* d = pc_.descriptors.Get(uint16_t(first + i * SelectorInc()));
    uint32_t pieceBase = base + i * kPiece;
    if (outOfLine && i > 0) pieceBase += kPage;  // the runtime could not keep the pieces in line
    d->SetBase(pieceBase);
    d->SetLimit(std::min<uint32_t>(kPiece, size - i * kPiece) - 1);
  }
  try {
    pc_.memory.Map(std::move(region));
  } catch (const std::bad_alloc&) {
    for (uint16_t i = 0; i < pieces; ++i)
      pc_.descriptors.Free(uint16_t(first + i * SelectorInc()));
    blocks_.erase(handle);
    return 0;
  }
  blocks_[handle].firstSelector = first;
  // Handles go up in steps of 2. After FFFEh the sum wraps to 0 and is set back to 0100h, so 0 is
  // never given out, and handles of living blocks are passed over.
  do {
    nextHandle_ = uint16_t(nextHandle_ + 2);
    if (nextHandle_ < 0x0100) nextHandle_ = 0x0100;
  } while (blocks_.count(nextHandle_));
  return handle;
}

// Gives only the first selector; the later pieces of a huge block follow at steps of
// SelectorInc().
bool RuntimeMemory::LockGlobal(uint16_t handle, uint16_t& selector, uint16_t& offset) {
  auto it = blocks_.find(handle);
  if (it == blocks_.end()) return false;
  ++it->second.locks;
  selector = it->second.firstSelector;
  offset = 0;
  return true;
}

bool RuntimeMemory::UnlockGlobal(uint16_t handle) {
  auto it = blocks_.find(handle);
  if (it == blocks_.end() || it->second.locks == 0) return false;
  --it->second.locks;
  return true;
}

bool RuntimeMemory::FreeGlobal(uint16_t handle) {
  auto it = blocks_.find(handle);
  if (it == blocks_.end()) return false;
  // b refers into the map, so the entry is erased last, after its selectors and base have been
  // used.
  const Block& b = it->second;
  for (uint16_t i = 0; i < b.pieces; ++i)
    pc_.descriptors.Free(uint16_t(b.firstSelector + i * SelectorInc()));
  pc_.memory.Unmap(b.base);
  blocks_.erase(it);
  return true;
}

uint16_t RuntimeMemory::HandleOf(uint16_t selector) const {
  for (const auto& [handle, b] : blocks_)
    if (b.firstSelector == selector) return handle;
  return 0;
}

uint16_t RuntimeMemory::AllocSelector() {
  return pc_.descriptors.Allocate(1);
}

bool RuntimeMemory::FreeSelector(uint16_t selector) {
  return pc_.descriptors.Free(selector);
}

bool RuntimeMemory::SetSelectorBase(uint16_t selector, uint32_t base) {
  Descriptor* d = pc_.descriptors.Get(selector);
  if (!d) return false;
  d->SetBase(base);
  return true;
}

bool RuntimeMemory::SetSelectorLimit(uint16_t selector, uint32_t limit) {
  Descriptor* d = pc_.descriptors.Get(selector);
  if (!d) return false;
  d->SetLimit(limit);
  return true;
}

uint32_t RuntimeMemory::SelectorBase(uint16_t selector) {
  const Descriptor* d = pc_.descriptors.Find(selector);
  return d ? d->Base() : 0;
}

uint16_t RuntimeMemory::CreateCodeAlias(uint16_t selector) {
  const Descriptor* source = pc_.descriptors.Find(selector);
  if (!source) return 0;
  // Copied by value before Allocate touches the table. The alias is a snapshot: a later change of
  // the source's base or limit does not reach it.
  Descriptor copy = *source;
  uint16_t alias = pc_.descriptors.Allocate(1);
  if (alias == 0) return 0;
  // Only the type bits change: an access byte of F2h becomes FAh.
  copy.bytes[5] = uint8_t((copy.bytes[5] & 0xF0) | 0x0A);  // execute/read code, same DPL
  *pc_.descriptors.Get(alias) = copy;
  return alias;
}

ConventionalAllocation RuntimeMemory::AllocConventional(uint32_t bytes) {
  // The upper bound keeps the count within 16 bits: FFFF0h bytes make FFFFh paragraphs.
  if (pc_.faults.noConventionalMemory || bytes == 0 || bytes > 0xFFFF0) return {};
  // Rounded up to whole paragraphs, while the limit below stays exact to the byte: 100 bytes take
  // 7 paragraphs and get limit 99.
  uint16_t count = uint16_t((bytes + 15) / 16);
  uint32_t candidate = kFirstFreeParagraph;
  std::map<uint16_t, uint16_t> used;  // segment -> paragraphs
  for (const auto& [sel, p] : conventional_)
    used[p.segment] = p.count;
  for (const auto& [segment, n] : used) {
    if (candidate + count <= segment) break;
    candidate = std::max<uint32_t>(candidate, uint32_t(segment) + n);
  }
  if (candidate + count > kLastParagraph) return {};
  uint16_t selector = pc_.descriptors.Allocate(1);
  if (selector == 0) return {};
  Descriptor* d = pc_.descriptors.Get(selector);
  d->SetBase(candidate * 16);
  d->SetLimit(bytes - 1);
  try {
    conventional_[selector] = Paragraphs{uint16_t(candidate), count};
  } catch (const std::bad_alloc&) {
    // The host has no memory for the bookkeeping: refused, as a full memory would be.
    pc_.descriptors.Free(selector);
    return {};
  }
  return {selector, uint16_t(candidate)};
}

bool RuntimeMemory::FreeConventional(uint16_t selector) {
  auto it = conventional_.find(selector);
  // Takes only selectors that AllocConventional gave out. The memory stays mapped; its paragraphs
  // become free once the entry is gone.
  if (it == conventional_.end()) return false;
  pc_.descriptors.Free(selector);
  conventional_.erase(it);
  return true;
}

}  // namespace machine
