/*
 * Hands out runs of free descriptors, first fit from index 1, with used_ marking what is taken and
 * table_ holding the bytes. Allocate, Free and Get report a memory map change, Get even for a
 * selector it then refuses.
 */
#include <glyf/machine/descriptor_table.h>

namespace machine {

DescriptorTable::DescriptorTable() {
  used_[0] = true;
}  // the null selector

uint16_t DescriptorTable::Allocate(uint16_t count) {
  if (count == 0) return 0;
  int run = 0;
  for (int i = 1; i < kCount; ++i) {
    run = used_[i] ? 0 : run + 1;
    if (run == count) {
      // A run of 3 that ends at i = 7 starts at 5, whose selector is 5 * 8 + 7 = 47.
      int first = i - count + 1;
      for (int j = first; j <= i; ++j) {
        used_[j] = true;
        table_[j] = Descriptor{};
        table_[j].bytes[5] = kDataRights;
      }
      MemoryMapChanged();
      return SelectorOf(first);
    }
  }
  return 0;
}

bool DescriptorTable::InUse(uint16_t selector) const {
  int index = IndexOf(selector);
  // The privilege bits are ignored, so selectors that differ only in bits 0-1 name the same
  // descriptor.
  return (selector & 4) && index > 0 && used_[index];
}

bool DescriptorTable::Free(uint16_t selector) {
  if (!InUse(selector)) return false;
  MemoryMapChanged();
  used_[IndexOf(selector)] = false;
  table_[IndexOf(selector)] = Descriptor{};
  return true;
}

Descriptor* DescriptorTable::Get(uint16_t selector) {
  MemoryMapChanged();
  return InUse(selector) ? &table_[IndexOf(selector)] : nullptr;
}

}  // namespace machine
