// The linear address space of the emulated PC: regions of host memory or devices placed at
// linear addresses (conventional memory, the VGA window, ROMs, global blocks, the linear
// frame buffer once mapped).
#pragma once

#include <glyf/machine/host_bytes.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace machine {

enum class Access : uint8_t { Read = 1, Write = 2, ReadWrite = 3 };

// Changes whenever a host pointer handed out before may have become invalid: a descriptor
// changed, memory was mapped or unmapped, a routine in ROM was registered or removed, a new
// machine was made. One counter for the whole process, so that it also covers a machine
// replaced by another.
extern uint64_t memoryEpoch;
// Changes whenever memoryEpoch does and whenever a VGA window moves: host pointers into the
// window region (whose bytes follow the window) are valid only while it keeps its value.
extern uint64_t windowEpoch;
// A change of the memory map: both counters move.
inline void MemoryMapChanged() {
  ++memoryEpoch;
  ++windowEpoch;
}

// A piece of the address space. Host() gives the host bytes for a range that lies wholly
// inside the region, or nullptr when the device cannot show that range.
class Region {
 public:
  Region(uint32_t base, uint32_t size) : base_(base), size_(size) {}
  virtual ~Region() = default;
  uint32_t base() const { return base_; }
  uint32_t size() const { return size_; }
  virtual uint8_t* Host(uint32_t offset, uint32_t length, Access access) = 0;
  // True when the host bytes move with a VGA window (see windowEpoch).
  virtual bool FollowsWindow() const { return false; }
  // For a region whose host bytes move (the VGA window): where it keeps the host address of
  // its first byte for a read or a write access, kept current as the bytes move; nullptr
  // when the bytes stay put or one address cannot serve the access.
  virtual uint8_t* const* MovingHost(Access) const { return nullptr; }

 private:
  uint32_t base_;
  uint32_t size_;
};

// Plain memory owned by the region (conventional memory, ROMs, global blocks).
class RamRegion : public Region {
 public:
  RamRegion(uint32_t base, uint32_t size, uint8_t fill);
  uint8_t* Host(uint32_t offset, uint32_t, Access) override { return bytes_.data() + offset; }
  uint8_t* data() { return bytes_.data(); }

 private:
  HostBytes bytes_;
};

// Memory owned elsewhere (video memory shown through the linear frame buffer).
class ExternalRegion : public Region {
 public:
  ExternalRegion(uint32_t base, uint32_t size, uint8_t* bytes)
      : Region(base, size), bytes_(bytes) {}
  uint8_t* Host(uint32_t offset, uint32_t, Access) override { return bytes_ + offset; }

 private:
  uint8_t* bytes_;
};

class LinearMemory {
 public:
  // Places a region; regions never overlap. Returns the region for convenience.
  Region* Map(std::unique_ptr<Region> region);
  void Unmap(uint32_t base);
  // The region holding [linear, linear + length), or nullptr.
  Region* Find(uint32_t linear, uint32_t length);
  // Host bytes for [linear, linear + length), or nullptr when unmapped or split.
  uint8_t* Host(uint32_t linear, uint32_t length, Access access);
  bool IsFree(uint32_t linear, uint32_t length);
  // Changes whenever a region is placed or removed (lets lookups be cached).
  uint64_t generation() const { return generation_; }

 private:
  std::map<uint32_t, std::unique_ptr<Region>> regions_;
  uint64_t generation_ = 0;
};

}  // namespace machine
