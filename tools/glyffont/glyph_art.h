// Turning rasterised coverage into glyph pixels: grey levels quantised to palette indices,
// one-bit masks, edges and shadows, and the shaded looks (bevel, 3D extrusion) made from a
// glyph's one-bit outline. Every function keeps the placement of its input: an image that
// grows (a shadow, an outline, an extrusion) moves its origin with it.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/glyffont/bitmap.h"

namespace glyffont {

// Coverage 0-255 to the palette indices of levels (lowest coverage first): the coverage
// band of each level is 255 / N wide, rounded to the nearest level; level 0 (below half a
// band) stays transparent (0).
Placed QuantiseLevels(const Placed& coverage, const std::vector<uint8_t>& levels);

// Every non-zero pixel becomes value.
Placed Solid(const Placed& mask, uint8_t value);

// A drop shadow of value one pixel right and down of the ink, under it.
Placed AddShadow(const Placed& ink, uint8_t value);
// A one-pixel outline of value around the ink (all eight neighbours).
Placed AddOutline(const Placed& ink, uint8_t value);

// Bevel from a mask: 3 on edges facing up or left (highlight), 1 on edges facing down or
// right (shadow), 2 inside (body).
Placed Bevel(const Placed& mask);

// 3D extrusion from a mask: the face is 2 with 3 on its up/left edges; copies of the face
// 1 to depth pixels down and right, behind it, make the side (1).
Placed Extrude(const Placed& mask, int depth);

// The image cut to the bounding box of its non-zero pixels (empty: 0 x 0 at the same place).
Placed Trim(const Placed& image);

}  // namespace glyffont
