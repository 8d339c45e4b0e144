// A palette part of the way from one palette to another.
#pragma once

#include <cstdint>

#include <glyf/palette/palette_range.h>

namespace glyf {

/// The last position of Interpolate: the whole way to `to`.
constexpr uint8_t kFullPosition = 64;

/// Sets entries first to last of `out` to the way `position` sixty-fourths from `from`
/// to `to`: each component from + (to - from) x position / 64, computed in 32 bits and
/// truncated towards zero. Positions above 64 count as 64; the other entries of `out` are
/// left alone.
void Interpolate(const Palette& from, const Palette& to, uint8_t position, Palette& out,
                 uint8_t first = 0, uint8_t last = 255);

}  // namespace glyf
