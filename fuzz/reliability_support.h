// Shared pieces of the PutSprite, unpacker and shape fuzzers: the emulated PC they run on,
// a protection fault turned into an abort (so a fired limit check is a finding), memory
// blocks whose every byte past the data lies outside the selector's limit and outside the
// host allocation, guard bytes around a surface, and seed files written by our own code.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <glyf/machine/pc.h>
#include <glyf/platform/runtime.h>
#include <glyf/screen/large_block.h>
#include <glyf/screen/screen.h>
#include <glyf/screen/startup.h>

namespace glyf::fuzzing {

using Bytes = std::vector<uint8_t>;

// A protection fault is a finding: print the one-line message and abort, which libFuzzer
// reports as a crash with the input that caused it.
[[noreturn]] inline void AbortOnFault(const std::string& message) {
  std::fprintf(stderr, "FINDING: %s\n", message.c_str());
  std::fflush(stderr);
  std::abort();
}

// Any other broken property: the same, with the fuzzer's own words.
[[noreturn]] inline void Finding(const char* what) {
  std::fprintf(stderr, "FINDING: %s\n", what);
  std::fflush(stderr);
  std::abort();
}

// A fresh machine with the given card, the library started on it, faults aborting.
inline machine::Pc& StartMachine(const std::string& card = "s3") {
  machine::Settings settings;
  settings.display = "none";
  settings.card = card;
  machine::Pc& pc = machine::Reset(settings);
  machine::SetFaultHandler(AbortOnFault);
  LibraryStartup();
  return pc;
}

// A large block holding data. At the end of its pages (tail = true) the byte after the data
// lies outside the selector's limit and outside the host memory too, so a read past it
// is caught by the limit check and by AddressSanitizer alike; otherwise the block has
// exactly the data's size and the data start at offset 0.
class DataBlock {
 public:
  DataBlock(const uint8_t* data, size_t size, bool tail) : size_(uint32_t(size)) {
    uint32_t blockSize = tail ? (size_ + 4095) / 4096 * 4096 : size_;
    if (blockSize == 0) blockSize = 4096;  // no block of 0 bytes: the data sit at its end
    AllocLarge(selector_, int32_t(blockSize));
    if (selector_ == 0) Finding("a data block could not be allocated");
    start_ = tail || size_ == 0 ? blockSize - size_ : 0;
    if (size_ != 0) std::memcpy(WriteBytes(selector_, start_, size_), data, size_);
  }
  ~DataBlock() { FreeLarge(selector_); }
  DataBlock(const DataBlock&) = delete;
  DataBlock& operator=(const DataBlock&) = delete;

  // The data's first byte (plus skip bytes); a pointer past the data's end is allowed.
  LargePtr At(uint32_t skip = 0) const { return LargePtr{start_ + skip, selector_}; }
  uint32_t start() const { return start_; }
  uint32_t size() const { return size_; }
  uint16_t selector() const { return selector_; }

 private:
  uint16_t selector_ = 0;
  uint32_t start_ = 0;
  uint32_t size_ = 0;
};

// A memory surface filled with a guard pattern and a view of width x height at
// (margin, margin) inside it: Intact() tells whether any byte outside the view's rectangle
// changed. A write beyond the owner's block is a protection fault (an abort). The owner is
// made once for the largest view; Reset restores the pattern and aims the view anew.
class GuardedSurface {
 public:
  static constexpr uint16_t kMargin = 8;

  GuardedSurface(uint16_t maxWidth, uint16_t maxHeight) {
    const uint16_t ow = uint16_t(maxWidth + 2 * kMargin), oh = uint16_t(maxHeight + 2 * kMargin);
    if (!owner_.AllocBuffer(ow, oh)) Finding("a guarded surface could not be allocated");
    bytes_ = uint32_t(ow) * oh;
    initial_.resize(bytes_);
    for (uint32_t i = 0; i < bytes_; ++i)
      initial_[i] = uint8_t(0xA5 ^ (i * 7));
    Reset(maxWidth, maxHeight);
  }
  ~GuardedSurface() {
    view_.Destroy();
    owner_.Destroy();
  }
  GuardedSurface(const GuardedSurface&) = delete;
  GuardedSurface& operator=(const GuardedSurface&) = delete;

  void Reset(uint16_t width, uint16_t height) {
    width_ = width;
    height_ = height;
    std::memcpy(WriteBytes(owner_.selector, 0, bytes_), initial_.data(), bytes_);
    view_.SetView(owner_, kMargin, kMargin, int16_t(kMargin + width - 1),
                  int16_t(kMargin + height - 1));
  }

  Screen& view() { return view_; }
  Screen& owner() { return owner_; }

  bool Intact() const {
    const uint8_t* p = ReadBytes(owner_.selector, 0, bytes_);
    const uint32_t ow = owner_.width;
    const uint32_t oh = owner_.height;
    const uint32_t right = kMargin + uint32_t(width_);
    for (uint32_t y = 0; y < oh; ++y) {
      const uint32_t row = y * ow;
      if (y < kMargin || y >= kMargin + uint32_t(height_)) {
        if (std::memcmp(p + row, initial_.data() + row, ow) != 0) return false;
      } else if (std::memcmp(p + row, initial_.data() + row, kMargin) != 0 ||
                 std::memcmp(p + row + right, initial_.data() + row + right, ow - right) != 0) {
        return false;
      }
    }
    return true;
  }

  // The view's pixels, row y at y * pitch() (read directly, not through the operations).
  const uint8_t* Pixels() const {
    return ReadBytes(owner_.selector, 0, bytes_) + kMargin * owner_.width + kMargin;
  }
  uint32_t pitch() const { return owner_.width; }

 private:
  Screen owner_, view_;
  uint16_t width_ = 0, height_ = 0;
  uint32_t bytes_ = 0;
  Bytes initial_;
};

// Seeds: when GLYF_FUZZ_SEEDS names a folder (scripts/fuzz runs each target once that way
// before fuzzing), the seeds made by our own code are written there at start-up.
template <typename MakeSeeds>
void WriteSeeds(MakeSeeds makeSeeds) {
  namespace fs = std::filesystem;
  const char* folder = std::getenv("GLYF_FUZZ_SEEDS");
  if (!folder || !*folder) return;
  std::error_code ec;
  fs::create_directories(folder, ec);
  std::vector<Bytes> seeds = makeSeeds();
  for (size_t n = 0; n < seeds.size(); ++n) {
    std::ofstream out(fs::path(folder) / ("seed-" + std::to_string(n)), std::ios::binary);
    out.write(reinterpret_cast<const char*>(seeds[n].data()), std::streamsize(seeds[n].size()));
  }
}

// Reads the control values at the start of an input, little-endian; past the end of the
// input every value is 0. The bytes after the control values are the payload.
class Controls {
 public:
  Controls(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  template <typename T>
  T Take() {
    uint64_t v = 0;
    for (size_t i = 0; i < sizeof(T); ++i, ++at_)
      if (at_ < size_) v |= uint64_t(data_[at_]) << (8 * i);
    return static_cast<T>(v);
  }
  const uint8_t* rest() const { return at_ < size_ ? data_ + at_ : data_ + size_; }
  size_t restSize() const { return at_ < size_ ? size_ - at_ : 0; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// Builds a seed the way Controls reads it: control values first, then the payload.
struct SeedBuilder {
  Bytes bytes;
  template <typename T>
  SeedBuilder& Put(T value) {
    for (size_t i = 0; i < sizeof(T); ++i)
      bytes.push_back(uint8_t(uint64_t(value) >> (8 * i)));
    return *this;
  }
  SeedBuilder& Append(const Bytes& payload) {
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return *this;
  }
};

}  // namespace glyf::fuzzing
