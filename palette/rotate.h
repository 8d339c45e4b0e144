// Colour cycling: a band of palette entries turned round, so that what is drawn in them
// seems to move (a ring of colours, running water) without touching a pixel.
#pragma once

#include <cstdint>

#include <glyf/screen/screen.h>

namespace glyf {

/// Turns entries first to last of the screen by `step`: entry i takes the colour that
/// entry i - step had, wrapping within first..last (a negative step turns the other way).
/// Reads and writes through GetPaletteEntry and SetPaletteEntry; nothing when
/// first >= last.
void RotatePalette(Screen& screen, uint8_t first, uint8_t last, int16_t step);

}  // namespace glyf
