// What the font fuzz targets share: one emulated PC for the whole run, the input written to
// a file of its own and loaded from it, a memory surface whose view is surrounded by guard
// bytes, and drawing every code at positions inside and across the view's edges.
//
// A protection fault (a read or write outside a selector's limit) aborts, and so does a
// changed guard byte: libFuzzer keeps the input that did it.
//
// Seeds: when GLYF_FUZZ_SEEDS names a folder, the target writes a few small fonts made by
// the library's own code there at start-up (scripts/fuzz runs each target once that way
// with -runs=0 before fuzzing).
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <glyf/fonts/font.h>
#include <glyf/machine/faults.h>
#include <glyf/machine/pc.h>
#include <glyf/platform/runtime.h>
#include <glyf/screen/large_block.h>
#include <glyf/screen/screen.h>
#include <glyf/screen/startup.h>

namespace glyf::fuzz {

[[noreturn]] inline void AbortOnFault(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  std::abort();
}

// The machine, started once.
inline void StartMachine() {
  static bool started = [] {
    machine::Settings s;
    s.display = "none";
    machine::Reset(s);
    machine::SetFaultHandler(AbortOnFault);
    LibraryStartup();
    return true;
  }();
  (void)started;
}

// The file that each input is written to, one per process, removed at the end of the run.
inline const char* InputFile() {
  static char name[4096];
  if (!name[0]) {
    const char* dir = std::getenv("TMPDIR");
    std::snprintf(name, sizeof name, "%s/glyf-fuzz-%d.font", dir && *dir ? dir : "/tmp",
                  int(::getpid()));
    std::atexit([] { std::remove(name); });
  }
  return name;
}

inline void WriteBytesTo(const std::string& name, const uint8_t* data, size_t size) {
  std::FILE* f = std::fopen(name.c_str(), "wb");
  if (!f) std::abort();
  if (size && std::fwrite(data, 1, size, f) != size) std::abort();
  if (std::fclose(f) != 0) std::abort();
}

// A memory surface of (kView + 2 kMargin) squared whose border is guard bytes, and a view of
// kView x kViewH inside it that the fonts draw on.
class GuardedView {
 public:
  static constexpr uint16_t kViewW = 48, kViewH = 32, kMargin = 8;
  static constexpr uint8_t kGuard = 0xA5;
  GuardedView() {
    if (!owner_.AllocBuffer(kViewW + 2 * kMargin, kViewH + 2 * kMargin)) std::abort();
    owner_.Clear(kGuard);
    view_.SetView(owner_, kMargin, kMargin, kMargin + kViewW - 1, kMargin + kViewH - 1);
  }
  ~GuardedView() {
    view_.Destroy();
    owner_.Destroy();
  }
  Screen& view() { return view_; }
  // Aborts when a byte outside the view changed.
  void CheckGuards() {
    const uint32_t w = owner_.width, h = owner_.height;
    const uint8_t* p = ReadBytes(owner_.selector, 0, w * h);
    for (uint32_t y = 0; y < h; ++y)
      for (uint32_t x = 0; x < w; ++x) {
        bool inside = x >= kMargin && x < kMargin + kViewW && y >= kMargin && y < kMargin + kViewH;
        if (!inside && p[y * w + x] != kGuard) {
          std::fprintf(stderr, "guard byte at (%u, %u) changed\n", x, y);
          std::abort();
        }
      }
  }

 private:
  Screen owner_, view_;
};

// Draws every code on its own, each at one of the view's corners or inside it, then all
// codes 1..255 as one line across the left edge.
inline void DrawEveryCode(Font& font) {
  static const int16_t positions[][2] = {
      {2, 2}, {-3, -2}, {GuardedView::kViewW - 4, GuardedView::kViewH - 3}, {-5, 20}};
  for (int c = 0; c < 256; ++c) {
    const uint8_t code = uint8_t(c);
    const auto& at = positions[c % 4];
    font.DrawText(at[0], at[1], ByteString(&code, 1));
  }
  uint8_t all[255];
  for (int c = 1; c < 256; ++c)
    all[c - 1] = uint8_t(c);
  font.DrawText(-7, 5, ByteString(all, 255));
}

// Tables that a previous font left: a failed load keeps their tails.
inline void FillOldTables(Font& font) {
  for (int c = 0; c < 256; ++c) {
    font.charWidths[c] = 8;
    font.charHeights[c] = 8;
    font.glyphOffsets[c] = uint32_t(c) * 16;
  }
  font.glyphDataSize = 4096;
}

// glyphDataSize after reading a record's tables from data over FillOldTables' value.
inline uint32_t RecordGlyphDataSize(const uint8_t* data, size_t size) {
  uint32_t value = 4096;
  for (uint32_t i = 0; i < 4; ++i)
    if (2063 + i < size)
      value = (value & ~(0xFFu << (8 * i))) | (uint32_t(data[2063 + i]) << (8 * i));
  return value;
}

// The folder to write seeds to, or empty.
inline std::string SeedFolder() {
  const char* dir = std::getenv("GLYF_FUZZ_SEEDS");
  return dir && *dir ? std::string(dir) : std::string();
}

// The start of every font target: the machine, then the seeds when GLYF_FUZZ_SEEDS asks.
inline int InitializeTarget(void (*writeSeeds)(const std::string& folder)) {
  StartMachine();
  const std::string seeds = SeedFolder();
  if (!seeds.empty()) writeSeeds(seeds);
  return 0;
}

// A glyph block holding bytes, for fonts made in memory.
inline void InstallGlyphs(Font& font, const std::vector<uint8_t>& bytes) {
  FreeLarge(font.glyphBlock);
  AllocLarge(font.glyphBlock, int32_t(bytes.size()));
  if (font.glyphBlock == 0) std::abort();
  uint8_t* p = WriteBytes(font.glyphBlock, 0, uint32_t(bytes.size()));
  for (size_t i = 0; i < bytes.size(); ++i)
    p[i] = bytes[i];
  font.glyphDataSize = uint32_t(bytes.size());
}

}  // namespace glyf::fuzz
