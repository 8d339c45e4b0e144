// The colour-map rows: "TransSprite 64x64" and "TransBar 200x200" (ours on a memory
// surface, banked and linear in mode 101h, and Allegro), and "Build translucency map"
// (ours and Allegro). Before timing, one drawing on each side, from the same background
// through the same table (ours, built from the scene's palette), must give the pixels that
// the table says, or the row fails instead of giving a figure. The build row compares
// times only: Allegro's table is its own approximation of the nearest colours, ours exact.
#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "colour_maps.h"

namespace peers {

const MapScene& Scene() {
  static const MapScene scene = [] {
    MapScene s;
    uint32_t seed = 2024;
    auto next = [&] {
      seed = seed * 1103515245 + 12345;
      return uint8_t(seed >> 16);
    };
    s.background.resize(size_t(s.width) * s.height);
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x)
        s.background[size_t(y) * s.width + x] = uint8_t((x / 8 + y / 6) * 7 ^ next() % 5);
    // Ramps of eight hues, 32 shades each, as pictures and games lay their palettes out.
    s.palette.resize(768);
    for (int i = 0; i < 256; ++i) {
      const int hue = i / 32, shade = (i % 32) * 2;
      s.palette[3 * i] = uint8_t(hue & 1 ? shade : shade / 3);
      s.palette[3 * i + 1] = uint8_t(hue & 2 ? shade : shade / 4);
      s.palette[3 * i + 2] = uint8_t(hue & 4 ? shade : (shade + next() % 4) / 2);
    }
    // A disc with a ragged edge and holes.
    s.sprite.resize(size_t(s.spriteSize) * s.spriteSize);
    const int r = s.spriteSize / 2;
    for (int y = 0; y < s.spriteSize; ++y)
      for (int x = 0; x < s.spriteSize; ++x) {
        const int dx = x - r, dy = y - r;
        const bool in = dx * dx + dy * dy < r * r - int(next() % 64);
        s.sprite[size_t(y) * s.spriteSize + x] = in && next() % 9 ? uint8_t(1 + next() % 255) : 0;
      }
    return s;
  }();
  return scene;
}

namespace {

enum class Side { Ours, Banked, Linear, Allegro };
const char* NameOf(Side side) {
  switch (side) {
    case Side::Ours:
      return "ours";
    case Side::Banked:
      return "banked";
    case Side::Linear:
      return "linear";
    default:
      return "allegro";
  }
}

std::unique_ptr<MapSide> Make(Side side) {
  switch (side) {
    case Side::Ours:
      return MakeOurMapSide(OurSurface::Memory);
    case Side::Banked:
      return MakeOurMapSide(OurSurface::Banked);
    case Side::Linear:
      return MakeOurMapSide(OurSurface::Linear);
    default:
      return MakeAllegroMapSide();
  }
}

// Our translucency table of the scene, the one both sides draw through. Allegro's
// draw_trans_sprite blends the sprite's mask colour 0 too, so row 0 leaves every colour
// as it is: both sides then give the same frame (ours skips those pixels, Allegro looks
// each one up).
const std::vector<uint8_t>& SharedTable() {
  static const std::vector<uint8_t> table = [] {
    std::unique_ptr<MapSide> ours = MakeOurMapSide(OurSurface::Memory);
    ours->Build();
    std::vector<uint8_t> t = ours->Built();
    for (int b = 0; b < 256; ++b)
      t[size_t(b)] = uint8_t(b);
    return t;
  }();
  return table;
}

// The pixels one drawing must leave, from the table.
std::vector<uint8_t> Expected(MapOp op, int& changed) {
  const MapScene& s = Scene();
  const std::vector<uint8_t>& t = SharedTable();
  std::vector<uint8_t> out = s.background;
  changed = 0;
  auto blend = [&](int x, int y, uint8_t a) {
    uint8_t& p = out[size_t(y) * s.width + x];
    p = t[size_t(a) << 8 | p];
    ++changed;
  };
  if (op == MapOp::TransSprite) {
    for (int y = 0; y < s.spriteSize; ++y)
      for (int x = 0; x < s.spriteSize; ++x)
        if (uint8_t a = s.sprite[size_t(y) * s.spriteSize + x])
          blend(s.spriteX + x, s.spriteY + y, a);
  } else {
    for (int y = s.barY1; y <= s.barY2; ++y)
      for (int x = s.barX1; x <= s.barX2; ++x)
        blend(x, y, s.colour);
  }
  return out;
}

// Empty when the side's drawing gives the expected pixels, else why not.
std::string Check(MapOp op, Side side, int& changed) {
  static std::map<std::pair<int, int>, std::pair<std::string, int>> checks;
  const auto key = std::make_pair(int(op), int(side));
  auto it = checks.find(key);
  if (it == checks.end()) {
    std::string message;
    int n = 0;
    const std::vector<uint8_t> want = Expected(op, n);
    std::unique_ptr<MapSide> one = Make(side);
    if (!one || !one->Prepare(SharedTable()))
      message = "cannot prepare";
    else if (one->Draw(op), one->Pixels() != want) {
      const std::vector<uint8_t> got = one->Pixels();
      const MapScene& s = Scene();
      int differ = 0, transposed = 0, drawn = 0;
      for (size_t i = 0; i < got.size(); ++i) {
        if (got[i] == want[i]) continue;
        ++differ;
        const int x = int(i % s.width) - s.spriteX, y = int(i / s.width) - s.spriteY;
        if (x >= 0 && y >= 0 && x < s.spriteSize && y < s.spriteSize) {
          const uint8_t a = s.sprite[size_t(y) * s.spriteSize + x];
          transposed += got[i] == SharedTable()[size_t(s.background[i]) << 8 | a];
          drawn += got[i] == a;
        }
      }
      message = std::string(NameOf(side)) + " draws other pixels than the table gives (" +
                std::to_string(differ) + " differ, " + std::to_string(transposed) +
                " as the table's columns, " + std::to_string(drawn) + " as drawn)";
    }
    it = checks.emplace(key, std::make_pair(message, n)).first;
  }
  changed = it->second.second;
  return it->second.first;
}

void Goals(benchmark::State& state, int pixels) {
  state.counters["pixels"] = pixels;
  state.counters["goal_best"] = 0.8;
  state.counters["goal_limit"] = 0;
  state.counters["goal_allegro"] = 0.8;
}

void DrawRow(benchmark::State& state, MapOp op, Side side) {
  int changed = 0;
  const std::string check = Check(op, side, changed);
  if (!check.empty()) return state.SkipWithError(check.c_str());
  std::unique_ptr<MapSide> one = Make(side);
  if (!one->Prepare(SharedTable())) return state.SkipWithError("cannot prepare");
  for (auto _ : state) {
    one->Draw(op);
    benchmark::ClobberMemory();
  }
  if (op == MapOp::TransSprite)
    state.SetLabel("the table's row 0 keeps every colour: Allegro blends the mask colour too");
  Goals(state, changed);
}

void BuildRow(benchmark::State& state, Side side) {
  std::unique_ptr<MapSide> one = Make(side);
  if (!one) return state.SkipWithError("cannot start");
  for (auto _ : state) {
    one->Build();
    benchmark::ClobberMemory();
  }
  std::vector<uint8_t> built = one->Built();
  if (side == Side::Ours) {
    for (int b = 0; b < 256; ++b)
      built[size_t(b)] = uint8_t(b);
    if (built != SharedTable()) return state.SkipWithError("the map differs from one built before");
  }
  state.SetLabel("ours exact (nearest by squared distance); Allegro's its own search");
  Goals(state, 65536);
}

}  // namespace

void RegisterColourMapBenchmarks() {
  const std::pair<MapOp, const char*> rows[] = {{MapOp::TransSprite, "TransSprite 64x64"},
                                                {MapOp::TransBar, "TransBar 200x200"}};
  for (const auto& [op, name] : rows)
    for (Side side : {Side::Ours, Side::Allegro, Side::Banked, Side::Linear})
      benchmark::RegisterBenchmark((std::string(name) + "/" + NameOf(side)).c_str(), DrawRow, op,
                                   side);
  for (Side side : {Side::Ours, Side::Allegro})
    benchmark::RegisterBenchmark((std::string("Build translucency map/") + NameOf(side)).c_str(),
                                 BuildRow, side);
}

}  // namespace peers
