// The visible frame as true colour: each pixel's palette index looked up in the DAC, whose
// 6-bit values are widened to 8 bits so that 0 stays 0 and 63 becomes 255.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <glyf/machine/display/frame.h>

namespace machine {

// A 6-bit DAC value as 8 bits: the top bits repeated below it (63 -> 255, 32 -> 130).
constexpr uint8_t DacTo8(uint8_t value) {
  value &= 0x3F;  // the DAC keeps 6 bits
  return uint8_t(value << 2 | value >> 4);
}

// The DAC's 256 entries as 8-bit red, green, blue.
std::array<uint8_t, 768> PaletteRgb(const std::array<uint8_t, 768>& dac);

// True when the frame holds a picture that can be read: graphics mode, a size, pixels,
// and a pitch of at least one row.
bool HasPicture(const Frame& frame);

// The frame as packed RGB, 3 bytes per pixel, width × 3 bytes per row (empty: no picture).
std::vector<uint8_t> FrameToRgb(const Frame& frame);

// The frame as 32-bit pixels 00RRGGBBh (native byte order), rows `destPitch` bytes apart;
// nothing is written when there is no picture.
void FrameToXrgb(const Frame& frame, uint8_t* dest, uint32_t destPitch);

// The DAC as RGBA pixels (bytes red, green, blue, 255), remade only when the DAC changed:
// one lookup table per palette change, however many frames show it.
class RgbaPalette {
 public:
  // The 256 pixels of this DAC.
  const std::array<uint32_t, 256>& For(const std::array<uint8_t, 768>& dac);

 private:
  bool valid_ = false;
  std::array<uint8_t, 768> dac_{};
  std::array<uint32_t, 256> pixels_{};
};

// The frame as RGBA, 4 bytes per pixel, width × 4 bytes per row, into `dest` (which holds
// width × height × 4 bytes); nothing is written when there is no picture.
void FrameToRgba(const Frame& frame, RgbaPalette& palette, uint8_t* dest);

}  // namespace machine
