// The physical limit of a workload: the bytes it changes, written with memset (fills) or
// memcpy (copies) run by run into a plain buffer, with nothing computed while it runs.
// The runs come from a reference result, so the limit writes exactly those bytes.
#include <cstring>

#include "peer.h"

namespace peers {
namespace {

struct Span {
  uint32_t at;      // offset in the destination (and in the copy source)
  uint32_t length;  // bytes
};

bool IsCopy(Op op) {
  return op == Op::PutImage || op == Op::StretchRect || op == Op::Sprite;
}

class LimitJob : public Job {
 public:
  LimitJob(const Workload& w, const std::vector<uint8_t>& reference)
      : w_(w), dest_(reference.size(), w.background), source_(reference) {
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
        std::memcpy(dest + r.at, source + r.at, r.length);
    } else {
      const uint8_t c = w_.colour;
      for (const auto& r : runs_) {
        // Single pixels are stored directly: a call per pixel is not the limit.
        if (r.length == 1)
          dest[r.at] = c;
        else
          std::memset(dest + r.at, c, r.length);
      }
    }
  }

  void Snapshot(std::vector<uint8_t>& pixels) override { pixels = dest_; }

 private:
  const Workload& w_;
  std::vector<uint8_t> dest_;
  std::vector<uint8_t> source_;
  std::vector<Span> runs_;
};

}  // namespace

std::unique_ptr<Job> MakeLimitJob(const Workload& w, const std::vector<uint8_t>& reference) {
  return std::make_unique<LimitJob>(w, reference);
}

}  // namespace peers
