/*
 * Keeps the address space as a map of regions keyed by base address, through which lookups turn a
 * linear range into host bytes. Placing or removing a region moves the generation and both epochs,
 * so cached lookups and pointers can be recognised as stale.
 */
#include <glyf/machine/linear_memory.h>

namespace machine {

uint64_t memoryEpoch = 1;
uint64_t windowEpoch = 1;

RamRegion::RamRegion(uint32_t base, uint32_t size, uint8_t fill)
    : Region(base, size), bytes_(size, fill) {}

Region* LinearMemory::Map(std::unique_ptr<Region> region) {
  Region* raw = region.get();
  regions_[raw->base()] = std::move(region);
  ++generation_;
  MemoryMapChanged();
  return raw;
}

void LinearMemory::Unmap(uint32_t base) {
  regions_.erase(base);
  ++generation_;
  MemoryMapChanged();
}

Region* LinearMemory::Find(uint32_t linear, uint32_t length) {
  auto it = regions_.upper_bound(linear);
  // The candidate is the last region starting at or below the address.
  if (it == regions_.begin()) return nullptr;
  --it;
  Region* r = it->second.get();
  uint64_t start = uint64_t(linear) - r->base();
  // With base A0000h and size 10000h, two bytes at AFFFFh give 10001h, so a straddling range
  // fails.
  if (start + length > r->size()) return nullptr;
  return r;
}

uint8_t* LinearMemory::Host(uint32_t linear, uint32_t length, Access access) {
  Region* r = Find(linear, length);
  return r ? r->Host(linear - r->base(), length, access) : nullptr;
}

bool LinearMemory::IsFree(uint32_t linear, uint32_t length) {
  uint64_t end = uint64_t(linear) + length;
  auto it = regions_.upper_bound(linear);
  if (it != regions_.begin()) {
    auto prev = std::prev(it);
    if (uint64_t(prev->second->base()) + prev->second->size() > linear) return false;
  }
  return it == regions_.end() || it->second->base() >= end;
}

}  // namespace machine
