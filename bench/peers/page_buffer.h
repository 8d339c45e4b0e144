// Pixel memory for the peers' surfaces, placed as the emulated PC places its own memory:
// starting on a host page (4096 bytes, so on a cache line too), rows one after the other.
// A row that crosses a page costs more than one that does not, so every implementation gets
// the same placement of the same rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace peers {

constexpr size_t kPage = 4096;

class PageBuffer {
 public:
  PageBuffer() = default;
  PageBuffer(size_t size, uint8_t fill) : size_(size) {
    const size_t rounded = (size + kPage - 1) / kPage * kPage;
    data_.reset(static_cast<uint8_t*>(std::aligned_alloc(kPage, rounded ? rounded : kPage)));
    if (!data_) throw std::bad_alloc();
    std::memset(data_.get(), fill, size);
  }
  uint8_t* data() { return data_.get(); }
  const uint8_t* data() const { return data_.get(); }
  size_t size() const { return size_; }

 private:
  struct Free {
    void operator()(uint8_t* p) const { std::free(p); }
  };
  std::unique_ptr<uint8_t, Free> data_;
  size_t size_ = 0;
};

}  // namespace peers
