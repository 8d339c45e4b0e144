// Palettes as values, and moving ranges of them into and out of a screen. A Palette holds
// 256 entries of three DAC values (red, green, blue, 0 to 63), entry i at bytes 3i to
// 3i + 2, like a screen's palette copy. Ranges go through the screen's own
// SetPaletteEntry and GetPaletteEntry, so a VesaScreen writes its DAC and a derived screen
// sees every entry.
#pragma once

#include <array>
#include <cstdint>

#include <glyf/screen/screen.h>

namespace glyf {

/// 256 palette entries of red, green and blue DAC values (0 to 63).
using Palette = std::array<uint8_t, 768>;

/// The palette whose every entry is black.
inline constexpr Palette kBlackPalette{};

/// Sets entries first to last (both included; none when first > last) of the screen from
/// the same entries of `palette`, one SetPaletteEntry each, in index order.
void SetPaletteRange(Screen& screen, const Palette& palette, uint8_t first = 0, uint8_t last = 255);

/// Reads entries first to last (both included; none when first > last) of the screen into
/// the same entries of `palette` with GetPaletteEntry; the other entries are left alone.
void GetPaletteRange(Screen& screen, Palette& palette, uint8_t first = 0, uint8_t last = 255);

}  // namespace glyf
