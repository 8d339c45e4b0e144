// Fades: the palette moved step by step from where it is (or from black) to another,
// one step per retrace wait, so that the change is seen frame by frame at the display's
// rate. Each step waits for the start of a retrace, then writes the step's entries while
// the beam is in the retrace. With speed s the positions are s, 2s, ... up to 64 (the
// target itself): speed 1 takes 64 retraces, speed 64 one.
#pragma once

#include <cstdint>

#include <glyf/palette/palette_range.h>

namespace glyf {

/// Fades entries first to last of the screen from their present colours to `target`,
/// `speed` sixty-fourths per retrace (0 counts as 1, above 64 as 64).
void FadeTo(Screen& screen, const Palette& target, uint8_t speed, uint8_t first = 0,
            uint8_t last = 255);

/// Fades entries first to last of the screen from black to `target`, `speed`
/// sixty-fourths per retrace; the first step is already part of the way.
void FadeIn(Screen& screen, const Palette& target, uint8_t speed, uint8_t first = 0,
            uint8_t last = 255);

/// Fades entries first to last of the screen from their present colours to black.
void FadeOut(Screen& screen, uint8_t speed, uint8_t first = 0, uint8_t last = 255);

}  // namespace glyf
