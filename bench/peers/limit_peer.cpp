// The physical limit of a workload: the bytes it changes, written with memset (fills) or
// memcpy (copies) run by run into a plain buffer (runs under 16 bytes as a few plain
// stores), with nothing computed while it runs.
// The runs come from a reference result, so the limit writes exactly those bytes.
#include <cstring>

#include "page_buffer.h"
#include "peer.h"

namespace peers {
namespace {

struct Span {
  uint32_t at;      // offset in the destination (and in the copy source)
  uint32_t length;  // bytes
};

// Short runs are moved with two overlapping stores of 8, 4 or 1 bytes instead of a library
// call, so that the limit of runs of a few pixels is their stores, not a call per run.
inline void Copy(uint8_t* to, const uint8_t* from, uint32_t n) {
  if (n >= 16) {
    std::memcpy(to, from, n);
  } else if (n >= 8) {
    uint64_t a, b;
    std::memcpy(&a, from, 8), std::memcpy(&b, from + n - 8, 8);
    std::memcpy(to, &a, 8), std::memcpy(to + n - 8, &b, 8);
  } else if (n >= 4) {
    uint32_t a, b;
    std::memcpy(&a, from, 4), std::memcpy(&b, from + n - 4, 4);
    std::memcpy(to, &a, 4), std::memcpy(to + n - 4, &b, 4);
  } else {
    to[0] = from[0], to[n / 2] = from[n / 2], to[n - 1] = from[n - 1];
  }
}

inline void Fill(uint8_t* to, uint8_t c, uint32_t n) {
  if (n >= 16) {
    std::memset(to, c, n);
  } else if (n >= 8) {
    const uint64_t v = 0x0101010101010101ull * c;
    std::memcpy(to, &v, 8), std::memcpy(to + n - 8, &v, 8);
  } else if (n >= 4) {
    const uint32_t v = 0x01010101u * c;
    std::memcpy(to, &v, 4), std::memcpy(to + n - 4, &v, 4);
  } else {
    to[0] = c, to[n / 2] = c, to[n - 1] = c;
  }
}

bool IsCopy(Op op) {
  return op == Op::PutImage || op == Op::StretchRect || op == Op::Sprite;
}

class LimitJob : public Job {
 public:
  LimitJob(const Workload& w, const std::vector<uint8_t>& reference)
      : w_(w), dest_(reference.size(), w.background), source_(reference.size(), 0) {
    std::memcpy(source_.data(), reference.data(), reference.size());
    // Consecutive changed bytes form one run, also across row ends (a clear is one run).
    for (uint32_t i = 0; i < reference.size();) {
      if (reference[i] == w.background) {
        ++i;
        continue;
      }
      uint32_t start = i;
      while (i < reference.size() && reference[i] != w.background)
        ++i;
      runs_.push_back(Span{start, i - start});
    }
  }

  void Run() override {
    uint8_t* dest = dest_.data();
    if (IsCopy(w_.op)) {
      const uint8_t* source = source_.data();
      for (const auto& r : runs_)
        Copy(dest + r.at, source + r.at, r.length);
    } else {
      const uint8_t c = w_.colour;
      for (const auto& r : runs_)
        Fill(dest + r.at, c, r.length);
    }
  }

  void Snapshot(std::vector<uint8_t>& pixels) override {
    pixels.assign(dest_.data(), dest_.data() + dest_.size());
  }

 private:
  const Workload& w_;
  PageBuffer dest_;
  PageBuffer source_;
  std::vector<Span> runs_;
};

}  // namespace

std::unique_ptr<Job> MakeLimitJob(const Workload& w, const std::vector<uint8_t>& reference) {
  return std::make_unique<LimitJob>(w, reference);
}

}  // namespace peers
