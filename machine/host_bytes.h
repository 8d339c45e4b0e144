// Host storage for the emulated PC's memory: a fixed number of bytes starting on a host page
// boundary (4096 bytes, so on a cache-line boundary too). Every region of the PC (global
// blocks, conventional memory, the video memory) starts on its own page, so where a
// surface's rows fall on host pages and cache lines depends only on the emulated addresses,
// never on where the host's allocator put the storage.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace machine {

constexpr size_t kHostPage = 4096;

class HostBytes {
 public:
  HostBytes(size_t size, uint8_t fill) : size_(size) {
    const size_t rounded = (size + kHostPage - 1) / kHostPage * kHostPage;
    data_ = static_cast<uint8_t*>(std::aligned_alloc(kHostPage, rounded ? rounded : kHostPage));
    if (!data_) throw std::bad_alloc();
    std::memset(data_, fill, size);
  }
  ~HostBytes() { std::free(data_); }
  HostBytes(const HostBytes&) = delete;
  HostBytes& operator=(const HostBytes&) = delete;

  uint8_t* data() { return data_; }
  const uint8_t* data() const { return data_; }
  size_t size() const { return size_; }
  uint8_t* begin() { return data_; }
  uint8_t* end() { return data_ + size_; }

 private:
  uint8_t* data_;
  size_t size_;
};

}  // namespace machine
