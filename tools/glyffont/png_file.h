// PNG pictures of palette images: each pixel's palette entry (6-bit DAC values, as the
// screen's palette holds them) widened to 8-bit RGB, optionally magnified.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace glyffont {

// Writes width x height palette indices as an RGB PNG, each pixel scale x scale; the
// palette is 768 bytes of 6-bit red, green, blue. False with a reason.
bool WritePalettePng(const std::string& path, int width, int height,
                     const std::vector<uint8_t>& pixels, const uint8_t* palette, int scale,
                     std::string& error);

}  // namespace glyffont
