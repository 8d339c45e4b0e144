// Palettes for pictures of fonts, as 256 entries of 6-bit red, green, blue.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace glyffont {

using Palette = std::array<uint8_t, 768>;

// Palette index of the grid lines in pictures of the whole set.
constexpr uint8_t kGridLineColour = 16;

// The colours the demos set, together: 0 black; 1-9 the three shade sets of the BMF
// demos; 10-15 the bright colours of the standard 16 (15 white, the DPF demos' colour);
// 16 a dim blue for grid lines; 252-255 the four greys of the BLF demos. Entries the
// demos leave alone are a dark grey ramp.
Palette DemoPalette();

// A palette file of 768 bytes (6-bit values, as a DAC dump); false with a reason.
bool LoadPalette(const std::string& path, Palette& palette, std::string& error);

}  // namespace glyffont
