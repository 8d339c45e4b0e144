// The palette layer: ranges through the screen's own palette operations, Interpolate and
// the fades against hand-worked values of the formula, one fade step per retrace wait,
// and RotatePalette's direction.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include <glyf/machine/display/presenter.h>
#include <glyf/machine/pc.h>
#include <glyf/machine/vga_card.h>
#include <glyf/palette/fade.h>
#include <glyf/palette/interpolate.h>
#include <glyf/palette/palette_range.h>
#include <glyf/palette/rotate.h>
#include <glyf/platform/retrace.h>
#include <glyf/vesa/vesa_screen.h>
#include "support/machine_test.h"

namespace glyf {
namespace {

// A screen that records every SetPaletteEntry it is given, in order.
class RecordingScreen : public Screen {
 public:
  void SetPaletteEntry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) override {
    calls.push_back(index);
    Screen::SetPaletteEntry(index, red, green, blue);
  }
  std::vector<int> calls;
};

// Records the DAC at every retrace wait, as a headless frame at retraces would show it.
class DacRecorder : public machine::Presenter {
 public:
  explicit DacRecorder(std::vector<machine::DacTable>& frames) : frames_(frames) {}
  uint16_t WaitForKey() override { return machine::kKeyEscape; }
  void RetraceWait() override { frames_.push_back(machine::ThePc().VisibleFrame().dac); }

 private:
  std::vector<machine::DacTable>& frames_;
};

class PaletteTest : public test::MachineTest {
 protected:
  void SetUp() override {
    test::MachineTest::SetUp();
    pc().SetPresenter(std::make_unique<DacRecorder>(frames_));
    vesa_ = std::make_unique<VesaScreen>();  // on the fresh machine
    ASSERT_TRUE(vesa_->SetMode(0x13));
    frames_.clear();
  }
  void TearDown() override {
    if (vesa_) vesa_->Destroy();
  }

  std::unique_ptr<VesaScreen> vesa_;
  VesaScreen& screen() { return *vesa_; }
  std::vector<machine::DacTable> frames_;
};

Palette Filled(uint8_t red, uint8_t green, uint8_t blue) {
  Palette p{};
  for (int i = 0; i < 256; ++i) {
    p[3 * i] = red;
    p[3 * i + 1] = green;
    p[3 * i + 2] = blue;
  }
  return p;
}

TEST(PaletteRange, GoesThroughTheScreensOwnEntryOperations) {
  test::FreshMachine();
  RecordingScreen s;
  Palette p{};
  for (int i = 0; i < 768; ++i)
    p[i] = uint8_t(i * 7);
  SetPaletteRange(s, p, 250, 253);
  EXPECT_EQ(s.calls, (std::vector<int>{250, 251, 252, 253}));
  Palette back{};
  back.fill(99);
  GetPaletteRange(s, back, 250, 253);
  for (int i = 0; i < 768; ++i)
    EXPECT_EQ(back[i], i >= 750 && i < 762 ? p[i] : 99) << i;
  s.calls.clear();
  SetPaletteRange(s, p, 10, 9);  // first after last: none
  EXPECT_TRUE(s.calls.empty());
  SetPaletteRange(s, p);  // all 256
  EXPECT_EQ(s.calls.size(), 256u);
}

// Through a VesaScreen the range lands in the DAC, reduced to 6 bits as SetPaletteEntry does.
TEST_F(PaletteTest, RangeReachesTheDac) {
  Palette p = Filled(1, 2, 3);
  p[3 * 40] = 200;  // 200 AND 3Fh = 8
  SetPaletteRange(screen(), p, 40, 41);
  const machine::DacTable& dac = machine::CardOf(pc())->dac().entries();
  EXPECT_EQ(dac[120], 8);
  EXPECT_EQ(dac[121], 2);
  EXPECT_EQ(dac[125], 3);
  uint8_t r, g, b;
  screen().GetPaletteEntry(40, r, g, b);
  EXPECT_EQ(r, 8);
}

struct Step {
  uint8_t from, to, position, expected;
};

// Worked by hand: from + (to - from) x position / 64, truncated towards zero, so a fade
// downwards stays on the higher value until the step is whole.
constexpr Step kSteps[] = {
    {0, 63, 0, 0},    {0, 63, 1, 0},   {0, 63, 2, 1},    {0, 63, 32, 31}, {0, 63, 63, 62},
    {0, 63, 64, 63},  {63, 0, 1, 63},  {63, 0, 2, 62},   {63, 0, 63, 1},  {63, 0, 64, 0},
    {10, 50, 16, 20}, {50, 10, 3, 49}, {45, 45, 17, 45}, {0, 45, 10, 7},  {0, 45, 33, 23},
    {0, 63, 200, 63},  // positions past 64 count as 64
};

TEST(Interpolate, FollowsTheFormula) {
  for (const Step& s : kSteps) {
    SCOPED_TRACE(testing::Message()
                 << int(s.from) << " to " << int(s.to) << " at " << int(s.position));
    Palette from = Filled(s.from, s.from, s.from), to = Filled(s.to, s.to, s.to), out{};
    out.fill(77);
    Interpolate(from, to, s.position, out, 5, 6);
    EXPECT_EQ(out[15], s.expected);
    EXPECT_EQ(out[20], s.expected);
    EXPECT_EQ(out[14], 77);  // outside the range: left alone
    EXPECT_EQ(out[21], 77);
  }
}

// FadeIn at speed 1: each retrace wait shows the step before it, so the frame at wait k
// holds position k (frame 0 the black the fade starts from, frame 64 the target).
TEST_F(PaletteTest, FadeInFramesHoldEachPosition) {
  struct Entry {
    uint8_t target;
    uint8_t atPosition[5];  // positions 1, 2, 31, 63, 64
  };
  const Entry entries[] = {
      {63, {0, 1, 30, 62, 63}},
      {45, {0, 1, 21, 44, 45}},
      {32, {0, 1, 15, 31, 32}},
      {1, {0, 0, 0, 0, 1}},
  };
  const uint8_t positions[] = {1, 2, 31, 63, 64};
  Palette target{};
  for (int e = 0; e < 4; ++e)
    target[3 * e] = target[3 * e + 1] = target[3 * e + 2] = entries[e].target;
  SetPaletteRange(screen(), kBlackPalette);
  FadeIn(screen(), target, 1);
  WaitRetrace();  // the frame that shows the last step
  ASSERT_EQ(frames_.size(), 65u);
  for (int e = 0; e < 4; ++e)
    for (int k = 0; k < 5; ++k) {
      SCOPED_TRACE(testing::Message() << "entry " << e << " position " << int(positions[k]));
      EXPECT_EQ(frames_[positions[k]][3 * e], entries[e].atPosition[k]);
      EXPECT_EQ(frames_[positions[k]][3 * e + 2], entries[e].atPosition[k]);
    }
  // Every frame is the formula's, and never darker than the one before.
  for (size_t f = 0; f < frames_.size(); ++f)
    for (int i = 0; i < 12; ++i) {
      EXPECT_EQ(frames_[f][i], target[i] * int(f) / 64) << f << " " << i;
      if (f > 0) {
        EXPECT_GE(frames_[f][i], frames_[f - 1][i]);
      }
    }
}

// Faster fades take 64 / speed retraces (rounded up), the last step always the target.
TEST_F(PaletteTest, SpeedSetsTheNumberOfSteps) {
  const std::pair<uint8_t, size_t> cases[] = {{8, 8}, {64, 1}, {0, 64}, {200, 1}, {10, 7}};
  const Palette target = Filled(63, 30, 12);
  for (const auto& [speed, steps] : cases) {
    SCOPED_TRACE(int(speed));
    SetPaletteRange(screen(), kBlackPalette);
    frames_.clear();
    FadeIn(screen(), target, speed);
    EXPECT_EQ(frames_.size(), steps);
    Palette shown{};
    GetPaletteRange(screen(), shown);
    EXPECT_EQ(shown, target);
  }
}

// FadeOut ends at black from wherever the range was; FadeTo starts from the present
// colours; entries outside the range are never written.
TEST_F(PaletteTest, FadeOutAndFadeToWorkOnTheirRange) {
  const Palette start = Filled(40, 20, 63);
  SetPaletteRange(screen(), start);
  FadeOut(screen(), 4, 16, 31);
  Palette shown{};
  GetPaletteRange(screen(), shown);
  for (int i = 0; i < 256; ++i) {
    const bool inRange = i >= 16 && i <= 31;
    EXPECT_EQ(shown[3 * i], inRange ? 0 : 40) << i;
    EXPECT_EQ(shown[3 * i + 2], inRange ? 0 : 63) << i;
  }
  EXPECT_EQ(frames_.size(), 16u);
  // Frame 1 shows position 4: 40 - 40 x 4 / 64 = 37.5, truncated towards the start: 38.
  EXPECT_EQ(frames_[1][3 * 16], 38);
  frames_.clear();
  FadeTo(screen(), Filled(10, 10, 10), 32, 0, 15);
  GetPaletteRange(screen(), shown);
  EXPECT_EQ(frames_.size(), 2u);
  EXPECT_EQ(frames_[1][0], 25);  // half way from 40 to 10
  EXPECT_EQ(shown[0], 10);
  EXPECT_EQ(shown[3 * 16], 0);
}

// Entry i takes the colour entry i - step had: a positive step moves colours to higher
// entries, wrapping within the band; the rest of the palette stays.
TEST(RotatePalette, MovesColoursUpByTheStep) {
  test::FreshMachine();
  struct Case {
    const char* name;
    int16_t step;
    uint8_t expected[5];  // entries 10 to 14, which started as 10 to 14
  } cases[] = {
      {"one up", 1, {14, 10, 11, 12, 13}},     {"two up", 2, {13, 14, 10, 11, 12}},
      {"one down", -1, {11, 12, 13, 14, 10}},  {"a whole turn", 5, {10, 11, 12, 13, 14}},
      {"six is one", 6, {14, 10, 11, 12, 13}}, {"minus six", -6, {11, 12, 13, 14, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Screen s;
    for (int i = 0; i < 256; ++i)
      s.SetPaletteEntry(uint8_t(i), uint8_t(i), uint8_t(i / 2), uint8_t(255 - i));
    RotatePalette(s, 10, 14, c.step);
    for (int i = 0; i < 256; ++i) {
      const int had = i >= 10 && i <= 14 ? c.expected[i - 10] : i;
      uint8_t r, g, b;
      s.GetPaletteEntry(uint8_t(i), r, g, b);
      EXPECT_EQ(r, had) << i;
      EXPECT_EQ(g, had / 2) << i;
      EXPECT_EQ(b, 255 - had) << i;
    }
  }
}

TEST(RotatePalette, WholePaletteAndEmptyBands) {
  test::FreshMachine();
  RecordingScreen s;
  for (int i = 0; i < 256; ++i)
    s.Screen::SetPaletteEntry(uint8_t(i), uint8_t(i), 0, 0);
  RotatePalette(s, 0, 255, -1);
  uint8_t r, g, b;
  s.GetPaletteEntry(0, r, g, b);
  EXPECT_EQ(r, 1);
  s.GetPaletteEntry(255, r, g, b);
  EXPECT_EQ(r, 0);
  s.calls.clear();
  RotatePalette(s, 7, 7, 1);
  RotatePalette(s, 9, 8, 1);
  EXPECT_TRUE(s.calls.empty());
}

}  // namespace
}  // namespace glyf
