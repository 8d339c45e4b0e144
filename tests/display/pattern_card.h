// A stand-in video card for display tests: video memory holding a known pattern in a mode
// of a chosen size and pitch, a known DAC, and a switch to text mode.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <glyf/machine/display/frame.h>
#include <glyf/machine/pc.h>

namespace glyf::test {

struct PatternMode {
  uint16_t mode;
  uint16_t width, height;
  uint32_t pitch;
  double pixelAspect;
};

constexpr PatternMode kPattern101{0x101, 640, 480, 704, 1.0};  // pitch wider than a row
constexpr PatternMode kPattern13{0x13, 320, 200, 320, 5.0 / 6.0};

// The pattern: 8 × 8 blocks of 256 different indices, a border of index 255 on the outer
// rows and columns, and index 7 on the diagonal, so that a shift, a crop or a lost row shows.
inline uint8_t PatternIndex(uint32_t x, uint32_t y, const PatternMode& m) {
  if (x == 0 || y == 0 || x + 1 == m.width || y + 1 == m.height) return 255;
  if (x == y) return 7;
  return uint8_t((x / 8) * 5 + (y / 8) * 3);
}

// The pattern's DAC entry i: 6-bit red, green, blue (0 and 63 among them).
inline std::array<uint8_t, 3> PatternDac(int i) {
  return {uint8_t(i & 63), uint8_t((i * 5 + 17) & 63), uint8_t(63 - (i >> 2))};
}

class PatternCard : public machine::VideoDevice {
 public:
  explicit PatternCard(const PatternMode& m) : mode_(m), memory_(size_t(m.pitch) * m.height, 0xEE) {
    for (uint32_t y = 0; y < m.height; ++y)
      for (uint32_t x = 0; x < m.width; ++x)
        memory_[size_t(y) * m.pitch + x] = PatternIndex(x, y, m);
    for (int i = 0; i < 256; ++i)
      for (int c = 0; c < 3; ++c)
        dac_[i * 3 + c] = PatternDac(i)[c];
  }
  machine::Frame VisibleFrame() override {
    machine::Frame f;
    f.dac = dac_;
    if (!graphics) return f;
    f.graphics = true;
    f.mode = mode_.mode;
    f.width = mode_.width;
    f.height = mode_.height;
    f.pitch = mode_.pitch;
    f.pixels = memory_.data();
    f.pixelAspect = mode_.pixelAspect;
    return f;
  }
  const PatternMode& mode() const { return mode_; }
  bool graphics = true;

 private:
  PatternMode mode_;
  std::vector<uint8_t> memory_;
  std::array<uint8_t, 768> dac_{};
};

// Installs a pattern card into the machine; the machine owns it.
inline PatternCard& InstallPatternCard(machine::Pc& pc, const PatternMode& m) {
  auto card = std::make_unique<PatternCard>(m);
  PatternCard& ref = *card;
  pc.video = std::move(card);
  return ref;
}

}  // namespace glyf::test
