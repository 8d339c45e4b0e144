// Truecolour pixels mapped onto a palette: each to its nearest entry (the smallest sum of
// squared red, green and blue differences; the lowest index among equals), optionally with
// Floyd-Steinberg error diffusion. Pixels of alpha below 128 take the transparent index.
#pragma once

#include <cstdint>
#include <vector>

#include <glyf/images/picture.h>
#include "tools/glyfpic/truecolour.h"

namespace glyfpic {

/// How to map: the palette, whether to dither, and the index of transparent pixels.
struct MappingOptions {
  bool dither = false;            ///< Floyd-Steinberg error diffusion
  uint8_t transparent = 0;        ///< the index transparent pixels take
  bool avoidTransparent = false;  ///< opaque pixels never take the transparent index
};

/// The nearest entry of palette's first count entries to a colour.
uint8_t NearestEntry(const glyf::PicturePalette& palette, int red, int green, int blue,
                     int skip = -1);

/// The indices of picture mapped onto palette, row after row.
std::vector<uint8_t> MapOntoPalette(const RgbaPicture& picture, const glyf::PicturePalette& palette,
                                    const MappingOptions& options);

}  // namespace glyfpic
