// FillLarge and MoveLarge of 1 MB beside memset and memcpy of the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include <glyf/machine/pc.h>
#include <glyf/screen/large_block.h>
#include <glyf/screen/startup.h>
#include "bench_machine.h"

namespace glyf {
namespace {

// Times the library's fill and move on large blocks of the emulated machine, each beside its host
// counterpart on plain vectors, and reports bytes per second. The library rows start a fresh
// machine before they allocate, because the blocks belong to that machine, and free them once
// timing is over. Every row handles 1 << 20 = 1,048,576 bytes an iteration.
constexpr int32_t kBytes = 1 << 20;

void BM_FillLarge1MB(benchmark::State& state) {
  bench::StartMachine();
  uint16_t block = 0;
  AllocLarge(block, kBytes);
  for (auto _ : state) {
    FillLarge(LargePtr{0, block}, kBytes, uint8_t(state.iterations()));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kBytes);
  FreeLarge(block);
}
BENCHMARK(BM_FillLarge1MB);

void BM_Memset1MB(benchmark::State& state) {
  std::vector<uint8_t> bytes(kBytes);
  for (auto _ : state) {
    std::memset(bytes.data(), int(state.iterations()), kBytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_Memset1MB);

void BM_MoveLarge1MB(benchmark::State& state) {
  bench::StartMachine();
  uint16_t from = 0, to = 0;
  AllocLarge(from, kBytes);
  AllocLarge(to, kBytes);
  for (auto _ : state) {
    // The source comes first here, the reverse of memcpy's order below.
    MoveLarge(LargePtr{0, from}, LargePtr{0, to}, kBytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kBytes);
  FreeLarge(from);
  FreeLarge(to);
}
BENCHMARK(BM_MoveLarge1MB);

void BM_Memcpy1MB(benchmark::State& state) {
  // Both vectors are filled on construction, so that work stays outside the timed loop.
  std::vector<uint8_t> from(kBytes, 1), to(kBytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), kBytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_Memcpy1MB);

}  // namespace
}  // namespace glyf
