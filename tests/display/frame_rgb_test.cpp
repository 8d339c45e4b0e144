#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include <glyf/machine/display/frame_rgb.h>
#include "pattern_card.h"

namespace glyf::test {
namespace {

TEST(FrameRgb, DacValuesSpanTheFullEightBits) {
  EXPECT_EQ(machine::DacTo8(0), 0);
  EXPECT_EQ(machine::DacTo8(63), 255);
  for (int v = 1; v < 64; ++v) {
    SCOPED_TRACE(v);
    EXPECT_GT(machine::DacTo8(uint8_t(v)), machine::DacTo8(uint8_t(v - 1)));
    EXPECT_LE(std::abs(machine::DacTo8(uint8_t(v)) - v * 255.0 / 63.0), 1.0);
  }
  EXPECT_EQ(machine::DacTo8(0x40 | 63), 255);  // only the DAC's 6 bits count
}

// Both conversions look each pixel up in the widened DAC, step rows by the pitch, and write
// no further than the frame's width into each destination row.
TEST(FrameRgb, ConvertsEveryPixelThroughThePalette) {
  PatternCard card(kPattern101);
  const machine::Frame frame = card.VisibleFrame();
  const std::array<uint8_t, 768> palette = machine::PaletteRgb(frame.dac);
  const std::vector<uint8_t> rgb = machine::FrameToRgb(frame);
  ASSERT_EQ(rgb.size(), size_t(frame.width) * frame.height * 3);

  const uint32_t destPitch = frame.width * 4 + 12;
  std::vector<uint8_t> xrgb(size_t(destPitch) * frame.height, 0xA5);
  machine::FrameToXrgb(frame, xrgb.data(), destPitch);

  size_t wrongRgb = 0, wrongXrgb = 0, guardsTouched = 0;
  for (uint32_t y = 0; y < frame.height; ++y) {
    for (uint32_t x = 0; x < frame.width; ++x) {
      const uint8_t* want = &palette[PatternIndex(x, y, card.mode()) * 3];
      const uint8_t* got = &rgb[(size_t(y) * frame.width + x) * 3];
      wrongRgb += got[0] != want[0] || got[1] != want[1] || got[2] != want[2];
      uint32_t pixel;
      std::memcpy(&pixel, &xrgb[size_t(y) * destPitch + x * 4], 4);
      wrongXrgb += pixel != (uint32_t(want[0]) << 16 | uint32_t(want[1]) << 8 | want[2]);
    }
    for (uint32_t i = frame.width * 4; i < destPitch; ++i)
      guardsTouched += xrgb[size_t(y) * destPitch + i] != 0xA5;
  }
  EXPECT_EQ(wrongRgb, 0u);
  EXPECT_EQ(wrongXrgb, 0u);
  EXPECT_EQ(guardsTouched, 0u);
}

// The page's RGBA pixels equal the RGB ones with an opaque alpha, rows packed, nothing
// written past the frame; a palette change between two frames shows in the second, though
// the lookup table is kept between them.
TEST(FrameRgb, RgbaFollowsEveryPaletteChange) {
  PatternCard card(kPattern13);
  machine::Frame frame = card.VisibleFrame();
  machine::RgbaPalette palette;
  const size_t size = size_t(frame.width) * frame.height * 4;
  for (int change = 0; change < 3; ++change) {
    SCOPED_TRACE(change);
    if (change > 0) frame.dac[PatternIndex(7, 3, card.mode()) * 3 + change - 1] ^= 0x2A;
    const std::vector<uint8_t> rgb = machine::FrameToRgb(frame);
    std::vector<uint8_t> rgba(size + 16, 0xA5);
    machine::FrameToRgba(frame, palette, rgba.data());
    size_t wrong = 0, guardsTouched = 0;
    for (size_t i = 0; i < size_t(frame.width) * frame.height; ++i)
      wrong += std::memcmp(&rgba[i * 4], &rgb[i * 3], 3) != 0 || rgba[i * 4 + 3] != 0xFF;
    for (size_t i = size; i < rgba.size(); ++i)
      guardsTouched += rgba[i] != 0xA5;
    EXPECT_EQ(wrong, 0u);
    EXPECT_EQ(guardsTouched, 0u);
  }
}

TEST(FrameRgb, TextModeHasNoPicture) {
  PatternCard card(kPattern13);
  card.graphics = false;
  const machine::Frame frame = card.VisibleFrame();
  EXPECT_FALSE(machine::HasPicture(frame));
  EXPECT_TRUE(machine::FrameToRgb(frame).empty());
  uint8_t untouched[16];
  std::memset(untouched, 0x5A, sizeof untouched);
  machine::FrameToXrgb(frame, untouched, 8);
  machine::RgbaPalette palette;
  machine::FrameToRgba(frame, palette, untouched);
  for (uint8_t b : untouched)
    EXPECT_EQ(b, 0x5A);
}

}  // namespace
}  // namespace glyf::test
