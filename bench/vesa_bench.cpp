// VesaScreen in mode 103h (800 x 600): each operation through the bank window beside the
// same work through the linear frame buffer, in one run. Argument 0 = linear frame buffer,
// 1 = banked (the s3 card with DisableLinearBuffer set, its window routine far-called).
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include <glyf/machine/pc.h>
#include <glyf/platform/runtime.h>
#include <glyf/screen/large_block.h>
#include <glyf/screen/startup.h>
#include <glyf/vesa/vesa_screen.h>
#include "bench_machine.h"

namespace glyf {
namespace {

constexpr uint16_t kW = 800, kH = 600;

// A fresh machine with a VesaScreen in mode 103h, banked or linear.
class VideoScreen {
 public:
  explicit VideoScreen(bool banked) {
    bench::StartMachine();
    screen_ = std::make_unique<VesaScreen>();  // on the new machine
    DisableLinearBuffer = banked;
    screen_->ApplyMode(0x103);
    DisableLinearBuffer = false;
  }
  ~VideoScreen() { screen_->Destroy(); }
  VesaScreen& operator*() { return *screen_; }
  VesaScreen* operator->() { return screen_.get(); }

 private:
  std::unique_ptr<VesaScreen> screen_;
};

void Label(benchmark::State& state, const VesaScreen& s) {
  state.SetLabel(s.linearFrameBuffer ? "linear" : "banked");
}

void BM_VesaClear(benchmark::State& state) {
  VideoScreen v(state.range(0) != 0);
  for (auto _ : state) {
    v->Clear(int32_t(state.iterations()));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kW * kH);
  Label(state, *v);
}
BENCHMARK(BM_VesaClear)->Arg(0)->Arg(1);

// One 800-pixel run per call, row after row, so the window moves every 82 rows.
void BM_VesaLongHLine(benchmark::State& state) {
  VideoScreen v(state.range(0) != 0);
  int16_t y = 0;
  for (auto _ : state) {
    v->HLine(0, kW - 1, y, 7);
    y = int16_t(y + 1 == kH ? 0 : y + 1);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kW);
  Label(state, *v);
}
BENCHMARK(BM_VesaLongHLine)->Arg(0)->Arg(1);

// A 320 x 200 image at (240, 200): rows crossing three bank ends.
void BM_VesaPutImage(benchmark::State& state) {
  VideoScreen v(state.range(0) != 0);
  constexpr uint32_t kIw = 320, kIh = 200;
  uint16_t block = 0;
  AllocLarge(block, int32_t(4 + kIw * kIh));
  uint8_t* image = WriteBytes(block, 0, 4 + kIw * kIh);
  image[0] = uint8_t(kIw);
  image[1] = uint8_t(kIw >> 8);
  image[2] = uint8_t(kIh);
  image[3] = 0;
  for (uint32_t i = 0; i < kIw * kIh; ++i)
    image[4 + i] = uint8_t(1 + i % 251);
  for (auto _ : state) {
    v->PutImage(240, 200, LargePtr{0, block});
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kIw * kIh);
  Label(state, *v);
  FreeLarge(block);
}
BENCHMARK(BM_VesaPutImage)->Arg(0)->Arg(1);

// A 64 x 64 sprite of four runs a row (a checkerboard of 8-pixel squares), drawn at
// positions that walk over the whole screen.
void BM_VesaPutSprite(benchmark::State& state) {
  VideoScreen v(state.range(0) != 0);
  Screen art;
  art.AllocBuffer(64, 64);
  uint8_t* p = WriteBytes(art.selector, 0, 64 * 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      p[y * 64 + x] = ((x / 8 + y / 8) & 1) ? uint8_t(1 + (x + y) % 200) : 0;
  const int32_t size = art.SpriteSize(0, 0, 63, 63);
  uint16_t block = 0;
  AllocLarge(block, size);
  art.GetSprite(0, 0, 63, 63, LargePtr{0, block});
  int16_t x = 0, y = 0;
  for (auto _ : state) {
    v->PutSprite(x, y, LargePtr{0, block});
    x = int16_t(x + 67);
    if (x > kW - 64) {
      x = int16_t(x - (kW - 64));
      y = int16_t(y + 61 > kH - 64 ? y + 61 - (kH - 64) : y + 61);
    }
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * 64 * 32);  // the drawn half
  Label(state, *v);
  FreeLarge(block);
  art.Destroy();
}
BENCHMARK(BM_VesaPutSprite)->Arg(0)->Arg(1);

// A whole 800 x 600 memory surface to the screen.
void BM_VesaCopyScreen(benchmark::State& state) {
  VideoScreen v(state.range(0) != 0);
  Screen source;
  source.AllocBuffer(kW, kH);
  uint8_t* p = WriteBytes(source.selector, 0, uint32_t(kW) * kH);
  for (uint32_t i = 0; i < uint32_t(kW) * kH; ++i)
    p[i] = uint8_t(1 + i % 251);
  for (auto _ : state) {
    v->CopyScreen(source);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kW * kH);
  Label(state, *v);
  source.Destroy();
}
BENCHMARK(BM_VesaCopyScreen)->Arg(0)->Arg(1);

}  // namespace
}  // namespace glyf
