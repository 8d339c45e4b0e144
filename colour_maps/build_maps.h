// Building colour maps from a palette of 6-bit DAC values (a screen's palette, or a
// picture's palette narrowed with images/palette_depth.h).
//
// Translucency: map[a][b] is the entry nearest to the blend of a (the colour drawn) over b
// (the colour under it), each component (a_c x w_c + b_c x (255 - w_c)) / 255 for the
// weights w of 0 to 255, truncating: weight 255 shows a alone, 0 shows b alone.
// Lighting: map[level][c] is the entry nearest to t_c + (c_c - t_c) x level / 255 for a
// target colour t, the division truncating toward zero: level 255 gives c itself, 0 the
// target. Nearness is squared RGB distance, ties going to the lower index.
#pragma once

#include <cstdint>

#include <glyf/colour_maps/colour_map.h>
#include <glyf/colour_maps/nearest_colour.h>

namespace glyf {

/// The blend of `drawn` over `under` with per-component weights of `drawn` (0 to 255).
Rgb BlendColour(Rgb drawn, Rgb under, Rgb weights);
/// Colour `c` at `level` (255 itself, 0 the target `target`).
Rgb LightColour(Rgb c, Rgb target, uint8_t level);

/// Fills the map for translucency from the palette (768 bytes) and the weights of the
/// colour drawn, choosing among its first `entries`; false, nothing written, when the map
/// has no block.
bool BuildTransMap(ColourMap& map, const uint8_t* palette, Rgb weights, uint16_t entries = 256);
/// Fills the map for lighting toward `target` from the palette (768 bytes), row = level,
/// choosing among its first `entries`; false, nothing written, when the map has no block.
bool BuildLightMap(ColourMap& map, const uint8_t* palette, Rgb target, uint16_t entries = 256);

}  // namespace glyf
