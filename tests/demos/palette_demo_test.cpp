// glyfdem8 headless with a frame at every retrace wait: the picture stays while only the
// palette moves. The fade in brightens to the picture's colours by the formula, the two
// bands cycle one step per retrace in their own directions, the fade out ends at black,
// and two runs write the same bytes.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <glyf/machine/display/frame_rgb.h>
#include "demo_runner.h"

namespace glyf::test {
namespace {

constexpr int kRingFirst = 16, kRingLast = 63, kSeaFirst = 64, kSeaLast = 95;
constexpr int kFadeSteps = 64;
constexpr int kStatusTop = 190;  // the frame-rate line: the only pixels that change

using Rgb8 = std::array<uint8_t, 768>;

// The 6-bit DAC value a frame's 8-bit palette value was widened from.
int Dac6(uint8_t value) {
  for (int v = 0; v < 64; ++v)
    if (machine::DacTo8(uint8_t(v)) == value) return v;
  return -1;
}

// The entry a band member took its colour from, after one step of `step` (+1 or -1).
int Source(int i, int first, int last, int step) {
  const int count = last - first + 1;
  return first + ((i - first - step) % count + count) % count;
}

std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

DemoOptions AtRetraces() {
  DemoOptions options;
  options.keys = "esc@140";
  options.framesAt = "retrace";
  return options;
}

TEST(PaletteDemo, FadesCyclesAndFadesOut) {
  const DemoRun run = RunDemo("glyfdem8", AtRetraces());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "");
  // 64 fade-in waits, cycling up to retrace 140, 64 fade-out waits and the frame of black.
  ASSERT_EQ(run.frames.size(), 205u) << run.err;
  const size_t cycleFirst = kFadeSteps, keyFrame = 139, fadeOutLast = 203;

  const auto& first = run.frames[0];
  ASSERT_EQ(first.width, 320);
  ASSERT_EQ(first.height, 200);
  for (const IndexedImage& f : run.frames)
    for (int y = 0; y < kStatusTop; ++y)
      for (int x = 0; x < 320; ++x)
        ASSERT_EQ(f.at(x, y), first.at(x, y)) << x << "," << y;

  // Fade in: frame k shows position k of the way from black to the picture's colours.
  const Rgb8& picture = run.frames[cycleFirst].palette;
  int lit = 0;
  for (int i = 0; i < 768; ++i) {
    const int target = Dac6(picture[i]);
    ASSERT_GE(target, 0) << i;
    lit += target > 0;
    for (int k = 0; k <= kFadeSteps; ++k) {
      const uint8_t shown = run.frames[k].palette[i];
      ASSERT_EQ(shown, machine::DacTo8(uint8_t(target * k / 64))) << "frame " << k << " " << i;
      if (k > 0) {
        ASSERT_GE(shown, run.frames[k - 1].palette[i]);
      }
    }
  }
  EXPECT_GT(lit, 250);  // components not black in the picture

  // Cycling: the ring one entry up, the sea one entry down, per retrace; the rest stays.
  for (size_t f = cycleFirst + 1; f <= keyFrame + 1; ++f) {
    const Rgb8& now = run.frames[f].palette;
    const Rgb8& before = run.frames[f - 1].palette;
    for (int i = 0; i < 256; ++i) {
      int from = i;
      if (i >= kRingFirst && i <= kRingLast) from = Source(i, kRingFirst, kRingLast, 1);
      if (i >= kSeaFirst && i <= kSeaLast) from = Source(i, kSeaFirst, kSeaLast, -1);
      for (int c = 0; c < 3; ++c)
        ASSERT_EQ(now[3 * i + c], before[3 * from + c]) << "frame " << f << " entry " << i;
    }
  }
  // Fade out: never brighter, ending at black.
  for (size_t f = keyFrame + 2; f <= fadeOutLast + 1; ++f)
    for (int i = 0; i < 768; ++i)
      ASSERT_LE(run.frames[f].palette[i], run.frames[f - 1].palette[i]) << f;
  EXPECT_EQ(run.frames.back().palette, Rgb8{});
  EXPECT_NE(run.frames[fadeOutLast - 1].palette, Rgb8{});
}

TEST(PaletteDemo, TwoRunsWriteTheSameFrames) {
  const DemoRun a = RunDemo("glyfdem8", AtRetraces());
  const DemoRun b = RunDemo("glyfdem8", AtRetraces());
  ASSERT_EQ(a.frames.size(), b.frames.size());
  ASSERT_FALSE(a.frames.empty());
  for (size_t i = 0; i < a.frames.size(); ++i) {
    char name[40];
    std::snprintf(name, sizeof name, "glyfdem8-%03zu.png", i);
    const std::string bytesA = FileBytes(std::filesystem::path(a.folder) / "frames" / name);
    ASSERT_FALSE(bytesA.empty());
    ASSERT_EQ(bytesA, FileBytes(std::filesystem::path(b.folder) / "frames" / name)) << name;
  }
}

// By default (frames at keys) the polling demo still gives one frame, of the whole picture
// in colour, at its first keyboard poll.
TEST(PaletteDemo, AtKeysAPollGivesThePicture) {
  DemoOptions options;
  options.keys = "esc@1500";
  const DemoRun run = RunDemo("glyfdem8", options);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.frames.size(), 1u);
  EXPECT_NE(run.frames[0].palette, Rgb8{});
}

}  // namespace
}  // namespace glyf::test
