// The client's local descriptor table: 8192 descriptors; selector = index * 8 + 7
// (table indicator 4, privilege level 3), so consecutive descriptors are 8 apart.
#pragma once

#include <array>
#include <cstdint>

#include <glyf/machine/descriptor.h>
#include <glyf/machine/linear_memory.h>

namespace machine {

class DescriptorTable {
 public:
  static constexpr int kCount = 8192;
  static constexpr uint16_t kIncrement = 8;

  DescriptorTable();
  // Allocates count consecutive descriptors (fresh data descriptors: base 0, limit 0);
  // returns the first selector, or 0 when there is no run of that length.
  uint16_t Allocate(uint16_t count);
  // Frees one descriptor; false when the selector is not allocated.
  bool Free(uint16_t selector);
  bool InUse(uint16_t selector) const;
  // The descriptor of an allocated selector, or nullptr. The caller may change it, so this
  // counts as a change of the memory map (see memoryEpoch).
  Descriptor* Get(uint16_t selector);
  // The same for reading only.
  const Descriptor* Find(uint16_t selector) const {
    return InUse(selector) ? &table_[IndexOf(selector)] : nullptr;
  }

  // The raw descriptor at a selector's index, allocated or not (a free one is all zero).
  const Descriptor& Raw(uint16_t selector) const { return table_[IndexOf(selector)]; }

  static int IndexOf(uint16_t selector) { return selector >> 3; }
  static uint16_t SelectorOf(int index) { return uint16_t(index << 3 | 7); }

 private:
  std::array<Descriptor, kCount> table_{};
  std::array<bool, kCount> used_{};
};

}  // namespace machine
