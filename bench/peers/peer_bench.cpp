// Speed beside peer libraries: every workload runs on this library (a memory surface, and a
// VesaScreen through its banked window and through its linear frame buffer), on Allegro 4
// memory bitmaps, on SDL2 surfaces, and as memset/memcpy of the bytes it changes.
//
// Before a workload is timed, each implementation runs it once on a surface filled with a
// background colour, and the pixels it changed are counted: an implementation that did not
// do the expected work fails its benchmark (SkipWithError) instead of giving a figure.
// Benchmark names are "<workload>/<implementation>"; scripts/bench makes the table.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "colour_maps.h"
#include "peer.h"
#include "pictures.h"

namespace peers {
namespace {

enum class Impl { Ours, Allegro, Sdl, Limit, Banked, Linear };
constexpr Impl kImpls[] = {Impl::Ours,  Impl::Allegro, Impl::Sdl,
                           Impl::Limit, Impl::Banked,  Impl::Linear};

const char* NameOf(Impl i) {
  switch (i) {
    case Impl::Ours:
      return "ours";
    case Impl::Allegro:
      return "allegro";
    case Impl::Sdl:
      return "sdl";
    case Impl::Limit:
      return "limit";
    case Impl::Banked:
      return "banked";
    case Impl::Linear:
      return "linear";
  }
  return "?";
}

std::unique_ptr<Peer> PeerOf(Impl i) {
  switch (i) {
    case Impl::Ours:
      return MakeOurs(OurSurface::Memory);
    case Impl::Allegro:
      return MakeAllegro();
    case Impl::Sdl:
      return MakeSdl();
    case Impl::Banked:
      return MakeOurs(OurSurface::Banked);
    case Impl::Linear:
      return MakeOurs(OurSurface::Linear);
    case Impl::Limit:
      break;
  }
  return nullptr;
}

// What the one checking run of an implementation found. A message starting with "n/a"
// means the implementation has no such operation; any other message is a failure.
struct Verdict {
  bool ok = false;
  std::string message;
  long pixels = -1;
  std::vector<uint8_t> snapshot;
};

struct Check {
  std::map<Impl, Verdict> verdicts;
  std::vector<uint8_t> reference;  // the result the limit writes
};

long Changed(const std::vector<uint8_t>& pixels, uint8_t background) {
  long n = 0;
  for (uint8_t p : pixels)
    n += p != background;
  return n;
}

Verdict RunOnce(const Workload& w, Impl impl) {
  Verdict v;
  std::string why;
  try {
    std::unique_ptr<Job> job = PeerOf(impl)->Prepare(w, why);
    if (!job) {
      v.message = why.rfind("n/a", 0) == 0 ? why : "cannot run: " + why;
      return v;
    }
    job->Run();
    job->Snapshot(v.snapshot);
  } catch (const std::exception& e) {
    v.message = std::string("fault: ") + e.what();
    return v;
  }
  v.pixels = Changed(v.snapshot, w.background);
  v.ok = true;
  return v;
}

bool Agrees(const Workload& w, long pixels, long expected) {
  if (w.agreement == Agreement::Exact) return pixels == expected;
  return std::fabs(double(pixels - expected)) <= w.tolerancePercent / 100.0 * double(expected);
}

Check MakeCheck(const Workload& w) {
  Check c;
  for (Impl i : kImpls)
    if (i != Impl::Limit) c.verdicts[i] = RunOnce(w, i);
  long expected = w.expected;
  const Verdict& allegro = c.verdicts[Impl::Allegro];
  if (expected < 0 && allegro.ok) expected = allegro.pixels;
  for (auto& [impl, v] : c.verdicts) {
    if (!v.ok) continue;
    if (expected < 0 || !Agrees(w, v.pixels, expected)) {
      v.ok = false;
      v.message = "mismatch: changed " + std::to_string(v.pixels) + " pixels, expected " +
                  std::to_string(expected);
    }
  }
  // Our video surfaces must draw exactly what our memory surface draws.
  const Verdict& ours = c.verdicts[Impl::Ours];
  for (Impl i : {Impl::Banked, Impl::Linear}) {
    Verdict& v = c.verdicts[i];
    if (v.ok && ours.ok && v.snapshot != ours.snapshot) {
      v.ok = false;
      v.message = "mismatch: pixels differ from the memory surface's";
    }
  }
  Verdict& limit = c.verdicts[Impl::Limit];
  if (ours.ok)
    c.reference = ours.snapshot;
  else if (allegro.ok)
    c.reference = allegro.snapshot;
  limit.ok = !c.reference.empty();
  limit.pixels = Changed(c.reference, w.background);
  if (!limit.ok) limit.message = "cannot run: no reference result";
  for (auto& [impl, v] : c.verdicts)
    v.snapshot.clear();
  return c;
}

const Check& CheckOf(const Workload& w) {
  static std::map<const Workload*, Check> checks;
  auto it = checks.find(&w);
  if (it == checks.end()) it = checks.emplace(&w, MakeCheck(w)).first;
  return it->second;
}

void Bench(benchmark::State& state, const Workload* w, Impl impl) {
  if (!w->note.empty()) state.SetLabel(w->note);
  const Check& check = CheckOf(*w);
  const Verdict& v = check.verdicts.at(impl);
  if (!v.ok) {
    state.SkipWithError(v.message.c_str());
    return;
  }
  std::unique_ptr<Job> job;
  std::string why;
  if (impl == Impl::Limit)
    job = MakeLimitJob(*w, check.reference);
  else
    job = PeerOf(impl)->Prepare(*w, why);
  if (!job) {
    state.SkipWithError(("cannot run: " + why).c_str());
    return;
  }
  try {
    for (auto _ : state) {
      job->Run();
      benchmark::ClobberMemory();
    }
  } catch (const std::exception& e) {
    state.SkipWithError((std::string("fault: ") + e.what()).c_str());
    return;
  }
  state.counters["pixels"] = double(v.pixels);
  state.counters["memory_bound"] = w->memoryBound ? 1 : 0;
  state.counters["scaling"] = w->scaling ? 1 : 0;
  state.counters["goal_best"] = w->goalBest;
  state.counters["goal_limit"] = w->goalLimit;
  state.counters["limit_required"] = w->limitRequired ? 1 : 0;
  state.counters["goal_sdl"] = w->goalSdl;
  state.counters["goal_allegro"] = w->goalAllegro;
}

}  // namespace
}  // namespace peers

int main(int argc, char** argv) {
  for (const peers::Workload& w : peers::Workloads())
    for (peers::Impl i : peers::kImpls)
      benchmark::RegisterBenchmark((w.name + "/" + peers::NameOf(i)).c_str(), peers::Bench, &w, i);
  peers::RegisterPictureBenchmarks();
  peers::RegisterColourMapBenchmarks();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
