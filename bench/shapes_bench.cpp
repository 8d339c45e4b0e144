// Lines, curves and filled shapes on a 640 x 480 memory surface, through the table of
// virtual operations as programs call them.
#include <benchmark/benchmark.h>

#include <cmath>

#include <glyf/machine/pc.h>
#include <glyf/screen/screen.h>
#include <glyf/screen/startup.h>
#include "bench_machine.h"

namespace glyf {
namespace {

// A fresh machine with a 640 x 480 memory surface, destroyed at the end of the run.
class Surface {
 public:
  Surface() {
    bench::StartMachine();
    screen_.AllocBuffer(640, 480);
  }
  ~Surface() { screen_.Destroy(); }
  Screen& operator*() { return screen_; }

 private:
  Screen screen_;
};

// A line from off the left edge to off the right edge: 640 pixels after clipping.
void BM_LineClipped640(benchmark::State& state) {
  Surface s;
  for (auto _ : state) {
    (*s).Line(-200, 100, 839, 380, 7);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 640);
}
BENCHMARK(BM_LineClipped640);

void BM_Circle100(benchmark::State& state) {
  Surface s;
  for (auto _ : state) {
    (*s).Circle(320, 240, 100, 7);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Circle100);

void BM_FillCircle100(benchmark::State& state) {
  Surface s;
  for (auto _ : state) {
    (*s).FillCircle(320, 240, 100, 7);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * 31700);  // about pi * 100.5^2 pixels
}
BENCHMARK(BM_FillCircle100);

// A convex pentagon of about 300 x 300 pixels.
void BM_FillPolygon5(benchmark::State& state) {
  Surface s;
  Point pentagon[5];
  for (int i = 0; i < 5; ++i) {
    const double a = i * 2 * M_PI / 5;
    pentagon[i] = Point{int16_t(320 + std::lround(157 * std::sin(a))),
                        int16_t(240 - std::lround(157 * std::cos(a)))};
  }
  for (auto _ : state) {
    (*s).FillPolygon(5, pentagon, 7);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FillPolygon5);

void BM_Bar200(benchmark::State& state) {
  Surface s;
  for (auto _ : state) {
    (*s).Bar(100, 100, 299, 299, 7);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * 200 * 200);
}
BENCHMARK(BM_Bar200);

void BM_Bezier128(benchmark::State& state) {
  Surface s;
  for (auto _ : state) {
    (*s).Bezier(50, 400, 200, 50, 450, 450, 600, 80, 128, 7);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Bezier128);

}  // namespace
}  // namespace glyf
