// The runtime's memory and selector services: global blocks in extended memory (huge
// blocks as consecutive descriptors, one per 64 KB piece), selectors with base and limit,
// code aliases, and conventional memory with a paragraph allocator.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>

namespace machine {

class Pc;

struct ConventionalAllocation {
  uint16_t selector = 0;
  uint16_t segment = 0;
};

class RuntimeMemory {
 public:
  static constexpr uint32_t kExtendedBase = 0x00100000;
  static constexpr uint16_t kFirstFreeParagraph = 0x2000;
  static constexpr uint16_t kLastParagraph = 0xA000;  // first paragraph past conventional memory

  explicit RuntimeMemory(Pc& pc) : pc_(pc) {}

  /// Bytes of extended memory (the machine's GLYF_MEMORY), from kExtendedBase on.
  uint64_t ExtendedBytes() const;
  // Global blocks. A handle names a block; locking gives its first selector, offset 0.
  /// A block of size bytes in extended memory; 0 (refused) when it does not fit in what is
  /// left, or when the host cannot give the memory (never an exception).
  uint16_t AllocGlobal(uint16_t flags, uint32_t size);
  bool LockGlobal(uint16_t handle, uint16_t& selector, uint16_t& offset);
  bool UnlockGlobal(uint16_t handle);
  bool FreeGlobal(uint16_t handle);
  uint16_t HandleOf(uint16_t selector) const;  // 0 when the selector starts no block
  size_t GlobalBlockCount() const { return blocks_.size(); }
  static constexpr uint16_t SelectorInc() { return 8; }

  // Selectors.
  uint16_t AllocSelector();
  bool FreeSelector(uint16_t selector);
  bool SetSelectorBase(uint16_t selector, uint32_t base);
  bool SetSelectorLimit(uint16_t selector, uint32_t limit);
  uint32_t SelectorBase(uint16_t selector);
  uint16_t CreateCodeAlias(uint16_t selector);

  // Conventional memory, in paragraphs below 640 KB.
  ConventionalAllocation AllocConventional(uint32_t bytes);
  bool FreeConventional(uint16_t selector);
  size_t ConventionalBlockCount() const { return conventional_.size(); }

 private:
  struct Block {
    uint16_t firstSelector;
    uint16_t pieces;
    uint32_t base;
    uint32_t size;
    int locks = 0;
  };
  struct Paragraphs {
    uint16_t segment;
    uint16_t count;
  };
  uint32_t FindLinearGap(uint32_t size) const;

  Pc& pc_;
  std::map<uint16_t, Block> blocks_;  // by handle
  uint16_t nextHandle_ = 0x0100;
  std::map<uint16_t, Paragraphs> conventional_;  // by selector
};

}  // namespace machine
