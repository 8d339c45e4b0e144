// Memory-surface fills, copies and sprites on 1024 x 768 surfaces, each beside memset or
// memcpy of the same bytes in the same run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include <glyf/machine/pc.h>
#include <glyf/platform/runtime.h>
#include <glyf/screen/screen.h>
#include <glyf/screen/startup.h>
#include "bench_machine.h"

namespace glyf {
namespace {

// Measures the throughput of fills, copies, images, sprites, flips and stretches on memory
// surfaces, with plain memset and memcpy loops as yardsticks. Each surface benchmark makes a
// Surfaces object before its timed loop, which starts the machine and allocates and fills the
// screens, and destroys them when the function ends. The byte count reported after the loop must
// match the work of one iteration, or the rows cannot be compared.
constexpr uint16_t kW = 1024, kH = 768;
// 1024 * 768 = 786432 bytes, more than a 16-bit size can hold.
constexpr int64_t kBytes = int64_t(kW) * kH;

// A fresh machine with memory surfaces of kW x kH, destroyed at the end of the run.
class Surfaces {
 public:
  explicit Surfaces(int count = 1) : screens_(count) {
    // The machine has to be running before the surfaces are allocated on it.
    bench::StartMachine();
    for (Screen& s : screens_) {
      s.AllocBuffer(kW, kH);
      uint8_t* p = WriteBytes(s.selector, 0, uint32_t(kBytes));
      // The values run from 1 to 251 and never reach 0, which the large sprite needs to be opaque.
      // As 1024 % 251 = 20, each row starts at a different value from the one above.
      for (int64_t i = 0; i < kBytes; ++i)
        p[i] = uint8_t(1 + i % 251);
    }
  }
  ~Surfaces() {
    for (Screen& s : screens_)
      s.Destroy();
  }
  // The index is not checked, so s[1] needs an object made with a count of 2.
  Screen& operator[](int i) { return screens_[i]; }

 private:
  std::vector<Screen> screens_;
};

void BM_SurfaceClear(benchmark::State& state) {
  Surfaces s;
  for (auto _ : state) {
    s[0].Clear(int32_t(state.iterations()));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_SurfaceClear);

void BM_MemsetSurfaceBytes(benchmark::State& state) {
  // The vector zeroes its bytes here, so their memory is already written to before timing starts.
  std::vector<uint8_t> bytes(kBytes);
  for (auto _ : state) {
    std::memset(bytes.data(), int(state.iterations()), bytes.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_MemsetSurfaceBytes);

// Full-width HLines, row after row: what a surface-sized Bar asks of HLine.
void BM_SurfaceHLineRows(benchmark::State& state) {
  Surfaces s;
  for (auto _ : state) {
    for (int16_t y = 0; y < int16_t(kH); ++y)
      s[0].HLine(0, kW - 1, y, 7);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_SurfaceHLineRows);

void BM_SurfaceBar(benchmark::State& state) {
  Surfaces s;
  for (auto _ : state) {
    s[0].Bar(0, 0, kW - 1, kH - 1, 7);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_SurfaceBar);

void BM_MemsetRows(benchmark::State& state) {
  std::vector<uint8_t> bytes(kBytes);
  for (auto _ : state) {
    // One memset per row gives the same division of work as a loop of full-width HLines.
    for (int y = 0; y < kH; ++y)
      std::memset(bytes.data() + y * kW, 7, kW);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_MemsetRows);

// Short runs: 16-pixel HLines, as glyph-sized bars draw them.
void BM_SurfaceHLine16(benchmark::State& state) {
  Surfaces s;
  int16_t y = 0;
  for (auto _ : state) {
    // Columns 100 to 115 inclusive make the 16 bytes counted below.
    s[0].HLine(100, 115, y, 7);
    // Moves to a new row on each pass and wraps after 767, so y stays on the surface.
    y = int16_t((y + 1) % kH);
  }
  state.SetBytesProcessed(state.iterations() * 16);
}
BENCHMARK(BM_SurfaceHLine16);

void BM_SurfaceCopyScreen(benchmark::State& state) {
  Surfaces s(2);
  for (auto _ : state) {
    s[1].CopyScreen(s[0]);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_SurfaceCopyScreen);

// A rectangle narrower than the surface: rows copied one by one.
void BM_SurfaceCopyRect1000x700(benchmark::State& state) {
  Surfaces s(2);
  for (auto _ : state) {
    // The source corners (5, 20) and (1004, 719) are inclusive, giving 1000 x 700 pixels. Placed
    // at (12, 30) they end at (1011, 729), so nothing is clipped.
    s[1].CopyRect(12, 30, s[0], 5, 20, 1004, 719);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * 1000 * 700);
}
BENCHMARK(BM_SurfaceCopyRect1000x700);

void BM_MemcpyRows1000x700(benchmark::State& state) {
  std::vector<uint8_t> from(kBytes, 1), to(kBytes);
  for (auto _ : state) {
    // Uses the same offsets and row length as the CopyRect call above; change both together.
    for (int y = 0; y < 700; ++y)
      std::memcpy(to.data() + (30 + y) * kW + 12, from.data() + (20 + y) * kW + 5, 1000);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * 1000 * 700);
}
BENCHMARK(BM_MemcpyRows1000x700);

void BM_SurfacePutImage(benchmark::State& state) {
  Surfaces s;
  uint16_t image = 0;
  // The 4 extra bytes hold the image header, its width and height as 16-bit values, ahead of the
  // pixels.
  AllocLarge(image, int32_t(kBytes + 4));
  // Captured once before the loop, so that only PutImage is timed.
  s[0].GetImage(0, 0, kW - 1, kH - 1, LargePtr{0, image});
  for (auto _ : state) {
    s[0].PutImage(0, 0, LargePtr{0, image});
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kBytes);
  FreeLarge(image);
}
BENCHMARK(BM_SurfacePutImage);

void BM_SurfaceGetImage(benchmark::State& state) {
  Surfaces s;
  uint16_t image = 0;
  AllocLarge(image, int32_t(kBytes + 4));
  for (auto _ : state) {
    s[0].GetImage(0, 0, kW - 1, kH - 1, LargePtr{0, image});
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kBytes);
  FreeLarge(image);
}
BENCHMARK(BM_SurfaceGetImage);

void BM_MemcpySurfaceBytes(benchmark::State& state) {
  std::vector<uint8_t> from(kBytes, 1), to(kBytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), kBytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_MemcpySurfaceBytes);

// A glyph-like sprite of 24 x 32 pixels: per row two runs of 6 pixels with holes between.
// Drawn across the surface, beside memcpy of the same run bytes to the same places.
void BM_SurfacePutSpriteGlyph(benchmark::State& state) {
  Surfaces s(2);
  Screen& art = s[1];
  // The constructor's fill contains no 0, so without this the gaps between the runs would be
  // opaque.
  art.Clear(0);
  for (int16_t y = 0; y < 32; ++y) {
    art.HLine(2, 7, y, 5);
    art.HLine(14, 19, y, 9);
  }
  uint16_t sprite = 0;
  // Asked for only once the art is drawn, and for the same rectangle that GetSprite stores, so the
  // block fits.
  int32_t size = art.SpriteSize(0, 0, 23, 31);
  AllocLarge(sprite, size);
  art.GetSprite(0, 0, 23, 31, LargePtr{0, sprite});
  int16_t x = 0, y = 0;
  for (auto _ : state) {
    s[0].PutSprite(x, y, LargePtr{0, sprite});
    x = int16_t(x + 24);
    // Positions step by 24 up to x = 984, then x returns to 0 and y drops by 32. The remainder by
    // 736 sends y from 704 back to 0, so the sprite never leaves the surface.
    if (x > kW - 24) x = 0, y = int16_t((y + 32) % (kH - 32));
  }
  // Only the two runs of 6 in each of 32 rows count, 384 bytes a sprite; the holes do not.
  state.SetBytesProcessed(state.iterations() * 32 * 12);
  FreeLarge(sprite);
}
BENCHMARK(BM_SurfacePutSpriteGlyph);

void BM_MemcpyGlyphRuns(benchmark::State& state) {
  std::vector<uint8_t> to(kBytes);
  std::vector<uint8_t> runs(32 * 12, 5);
  int x = 0, y = 0;
  for (auto _ : state) {
    for (int r = 0; r < 32; ++r) {
      uint8_t* row = to.data() + (y + r) * kW + x;
      // Offsets 2 and 14 are where the glyph sprite's runs begin.
      std::memcpy(row + 2, runs.data() + r * 12, 6);
      std::memcpy(row + 14, runs.data() + r * 12 + 6, 6);
    }
    benchmark::ClobberMemory();
    x += 24;
    // The same walk as the sprite benchmark, so both touch the same places in the same order.
    if (x > kW - 24) x = 0, y = (y + 32) % (kH - 32);
  }
  state.SetBytesProcessed(state.iterations() * 32 * 12);
}
BENCHMARK(BM_MemcpyGlyphRuns);

// A large opaque sprite: 512 x 384 pixels, one run per row.
void BM_SurfacePutSpriteLarge(benchmark::State& state) {
  Surfaces s(2);
  uint16_t sprite = 0;
  int32_t size = s[1].SpriteSize(0, 0, 511, 83);  // 84 rows stay below 65536 bytes
  AllocLarge(sprite, size);
  s[1].GetSprite(0, 0, 511, 83, LargePtr{0, sprite});
  for (auto _ : state) {
    s[0].PutSprite(100, 100, LargePtr{0, sprite});
    benchmark::ClobberMemory();
  }
  // 512 * 84 = 43008 pixel bytes per call.
  state.SetBytesProcessed(state.iterations() * 512 * 84);
  FreeLarge(sprite);
}
BENCHMARK(BM_SurfacePutSpriteLarge);

void BM_SurfaceFlipVertical(benchmark::State& state) {
  Surfaces s;
  for (auto _ : state) {
    // Each pass flips what the last one left, so nothing has to be restored between passes.
    s[0].FlipVertical();
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_SurfaceFlipVertical);

void BM_SurfaceStretchDouble(benchmark::State& state) {
  Surfaces s(2);
  for (auto _ : state) {
    // The top left quarter, 512 x 384, grows to the full surface, and the throughput counts the
    // bytes of the destination.
    s[1].StretchRect(0, 0, kW - 1, kH - 1, s[0], 0, 0, kW / 2 - 1, kH / 2 - 1);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_SurfaceStretchDouble);

}  // namespace
}  // namespace glyf
