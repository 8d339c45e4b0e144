// PNG pictures of palette images: 8-bit indexed PNGs whose palette is the 6-bit DAC
// palette widened to 8 bits, optionally magnified.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace glyffont {

// Writes width x height palette indices as an indexed PNG, each pixel scale x scale; the
// palette is 768 bytes of 6-bit red, green, blue. False with a reason.
bool WritePalettePng(const std::string& path, int width, int height,
                     const std::vector<uint8_t>& pixels, const uint8_t* palette, int scale,
                     std::string& error);

}  // namespace glyffont
