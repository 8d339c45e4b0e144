// The standard VGA default palettes, generated.
//
// 256-colour modes: entries 0-15 the sixteen text colours, 16-31 a grey ramp, 32-247 nine
// groups of 24 hues (three intensities, each at three saturations), 248-255 black. Each
// group walks blue -> magenta -> red -> yellow -> green -> cyan -> blue in six segments of
// four steps over five levels of its own (levels[0] low ... levels[4] high).
//
// Text mode: the 64 colours of six rgbRGB bits, value = 2Ah per primary + 15h per secondary.
#include <glyf/machine/vga_dac.h>

namespace machine {

namespace {

constexpr uint8_t kGreys[16] = {0x00, 0x05, 0x08, 0x0B, 0x0E, 0x11, 0x14, 0x18,
                                0x1C, 0x20, 0x24, 0x28, 0x2D, 0x32, 0x38, 0x3F};

constexpr uint8_t kHueLevels[9][5] = {
    {0x00, 0x10, 0x1F, 0x2F, 0x3F}, {0x1F, 0x27, 0x2F, 0x37, 0x3F}, {0x2D, 0x31, 0x36, 0x3A, 0x3F},
    {0x00, 0x07, 0x0E, 0x15, 0x1C}, {0x0E, 0x11, 0x15, 0x18, 0x1C}, {0x14, 0x16, 0x18, 0x1A, 0x1C},
    {0x00, 0x04, 0x08, 0x0C, 0x10}, {0x08, 0x0A, 0x0C, 0x0E, 0x10}, {0x0B, 0x0C, 0x0D, 0x0F, 0x10},
};

DacTable MakeDefaultPalette() {
  DacTable t{};
  auto set = [&t](int i, uint8_t r, uint8_t g, uint8_t b) {
    t[3 * i] = r;
    t[3 * i + 1] = g;
    t[3 * i + 2] = b;
  };
  for (int i = 0; i < 16; ++i) {
    uint8_t bright = (i & 8) ? 0x15 : 0x00;
    uint8_t r = uint8_t(((i & 4) ? 0x2A : 0) + bright);
    uint8_t g = uint8_t(((i & 2) ? 0x2A : 0) + bright);
    uint8_t b = uint8_t(((i & 1) ? 0x2A : 0) + bright);
    if (i == 6) g = 0x15;  // brown, not dark yellow
    set(i, r, g, b);
  }
  for (int i = 0; i < 16; ++i)
    set(16 + i, kGreys[i], kGreys[i], kGreys[i]);
  for (int group = 0; group < 9; ++group) {
    const uint8_t* level = kHueLevels[group];
    const uint8_t lo = level[0], hi = level[4];
    for (int p = 0; p < 24; ++p) {
      const uint8_t up = level[p % 4], down = level[4 - p % 4];
      const int entry = 32 + group * 24 + p;
      switch (p / 4) {
        case 0:
          set(entry, up, lo, hi);
          break;  // blue to magenta: red rises
        case 1:
          set(entry, hi, lo, down);
          break;  // magenta to red: blue falls
        case 2:
          set(entry, hi, up, lo);
          break;  // red to yellow: green rises
        case 3:
          set(entry, down, hi, lo);
          break;  // yellow to green: red falls
        case 4:
          set(entry, lo, hi, up);
          break;  // green to cyan: blue rises
        default:
          set(entry, lo, down, hi);
          break;  // cyan to blue: green falls
      }
    }
  }
  return t;  // 248-255 stay black
}

std::array<uint8_t, 192> MakeTextModePalette() {
  std::array<uint8_t, 192> t{};
  for (int i = 0; i < 64; ++i) {
    t[3 * i] = uint8_t(((i & 4) ? 0x2A : 0) + ((i & 32) ? 0x15 : 0));
    t[3 * i + 1] = uint8_t(((i & 2) ? 0x2A : 0) + ((i & 16) ? 0x15 : 0));
    t[3 * i + 2] = uint8_t(((i & 1) ? 0x2A : 0) + ((i & 8) ? 0x15 : 0));
  }
  return t;
}

}  // namespace

const DacTable& DefaultPalette() {
  static const DacTable table = MakeDefaultPalette();
  return table;
}

const std::array<uint8_t, 192>& TextModePalette() {
  static const std::array<uint8_t, 192> table = MakeTextModePalette();
  return table;
}

}  // namespace machine
