// The one place where 8-bit palette values (picture files, 0 to 255) and the 6-bit DAC
// values of the screens' palettes (0 to 63) meet. Narrowing drops the two low bits;
// widening repeats the top bits below, so 0 stays 0, 63 becomes 255, and narrowing a
// widened value gives it back.
#pragma once

#include <cstdint>

#include <glyf/images/picture.h>
#include <glyf/screen/screen.h>

namespace glyf {

/// An 8-bit palette value as a 6-bit DAC value (v >> 2).
constexpr uint8_t NarrowToDac(uint8_t value) {
  return uint8_t(value >> 2);
}

/// A 6-bit DAC value (only its low 6 bits count) as an 8-bit value ((v << 2) | (v >> 4)).
constexpr uint8_t WidenFromDac(uint8_t value) {
  return uint8_t(((value & 0x3F) << 2) | ((value & 0x3F) >> 4));
}

/// Sets a screen's palette entries 0 to count - 1 from a picture's palette, narrowed
/// (through SetPaletteEntry, so a VesaScreen shows them at once).
void ShowPicturePalette(Screen& screen, const PicturePalette& palette);

/// A screen's 256 palette entries, widened, as a picture's palette of 256 entries.
void PaletteFromScreen(Screen& screen, PicturePalette& palette);

}  // namespace glyf
