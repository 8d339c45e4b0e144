/*
 * Converts palette-index pixels to packed RGB, XRGB words or RGBA bytes, translating the 256 DAC
 * entries first so that each pixel costs one lookup. Without a picture, FrameToRgb returns an
 * empty vector and the other two leave the destination untouched.
 */
#include <glyf/machine/display/frame_rgb.h>

#include <cstring>

namespace machine {

std::array<uint8_t, 768> PaletteRgb(const std::array<uint8_t, 768>& dac) {
  std::array<uint8_t, 768> rgb;
  for (size_t i = 0; i < rgb.size(); ++i)
    rgb[i] = DacTo8(dac[i]);
  return rgb;
}

// Rows must not overlap, hence the check of pitch against width.
bool HasPicture(const Frame& frame) {
  return frame.graphics && frame.pixels && frame.width > 0 && frame.height > 0 &&
         frame.pitch >= frame.width;
}

std::vector<uint8_t> FrameToRgb(const Frame& frame) {
  std::vector<uint8_t> rgb;
  if (!HasPicture(frame)) return rgb;
  const std::array<uint8_t, 768> palette = PaletteRgb(frame.dac);
  rgb.resize(size_t(frame.width) * frame.height * 3);
  uint8_t* out = rgb.data();
  for (uint32_t y = 0; y < frame.height; ++y) {
    const uint8_t* row = frame.pixels + size_t(y) * frame.pitch;
    for (uint32_t x = 0; x < frame.width; ++x) {
      // Pixel value 5 copies palette bytes 15 to 17.
      std::memcpy(out, &palette[size_t(row[x]) * 3], 3);
      out += 3;
    }
  }
  return rgb;
}

void FrameToXrgb(const Frame& frame, uint8_t* dest, uint32_t destPitch) {
  if (!HasPicture(frame)) return;
  std::array<uint32_t, 256> colours;
  for (uint32_t i = 0; i < 256; ++i)
    colours[i] = uint32_t(DacTo8(frame.dac[i * 3])) << 16 |
                 uint32_t(DacTo8(frame.dac[i * 3 + 1])) << 8 | DacTo8(frame.dac[i * 3 + 2]);
  for (uint32_t y = 0; y < frame.height; ++y) {
    const uint8_t* row = frame.pixels + size_t(y) * frame.pitch;
    // destPitch counts bytes, so the row offset is added before the cast; dest and destPitch must
    // keep each row aligned for 32-bit writes.
    uint32_t* out = reinterpret_cast<uint32_t*>(dest + size_t(y) * destPitch);
    for (uint32_t x = 0; x < frame.width; ++x)
      out[x] = colours[row[x]];
  }
}

const std::array<uint32_t, 256>& RgbaPalette::For(const std::array<uint8_t, 768>& dac) {
  // Until valid_ is set, a matching dac_ proves nothing, as no table has been built. The reference
  // returned is to the member, which a later call with another DAC overwrites.
  if (valid_ && dac == dac_) return pixels_;
  for (size_t i = 0; i < 256; ++i) {
    const uint8_t rgba[4] = {DacTo8(dac[i * 3]), DacTo8(dac[i * 3 + 1]), DacTo8(dac[i * 3 + 2]),
                             0xFF};
    // Copying bytes keeps the order red, green, blue, alpha in memory on any byte order.
    std::memcpy(&pixels_[i], rgba, 4);
  }
  dac_ = dac;
  valid_ = true;
  return pixels_;
}

void FrameToRgba(const Frame& frame, RgbaPalette& palette, uint8_t* dest) {
  if (!HasPicture(frame)) return;
  const std::array<uint32_t, 256>& pixels = palette.For(frame.dac);
  for (uint32_t y = 0; y < frame.height; ++y) {
    const uint8_t* row = frame.pixels + size_t(y) * frame.pitch;
    uint8_t* out = dest + size_t(y) * frame.width * 4;
    for (uint32_t x = 0; x < frame.width; ++x)
      std::memcpy(out + size_t(x) * 4, &pixels[row[x]], 4);
  }
}

}  // namespace machine
