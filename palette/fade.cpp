/*
 * Plays palette fades by writing one blend of two palettes after each retrace wait. The public
 * functions differ only in their end points: present colours are read back from the screen, black
 * is the constant palette. A call returns once the last step is written.
 */
#include <glyf/palette/fade.h>

#include <glyf/palette/interpolate.h>
#include <glyf/platform/retrace.h>

namespace glyf {

namespace {

// The steps from `from` to `to`: wait for a retrace, then write the next position.
void Fade(Screen& screen, const Palette& from, const Palette& to, uint8_t speed, uint8_t first,
          uint8_t last) {
  if (first > last) return;
  const int step = speed == 0 ? 1 : speed > kFullPosition ? kFullPosition : speed;
  Palette current = from;
  // Speed 24 gives 24, 48, then 72 cut to 64, so the last write is the exact target.
  for (int position = step;; position += step) {
    const uint8_t at = uint8_t(position > kFullPosition ? kFullPosition : position);
    Interpolate(from, to, at, current, first, last);
    WaitRetrace();
    SetPaletteRange(screen, current, first, last);
    if (at == kFullPosition) break;
  }
}

}  // namespace

void FadeTo(Screen& screen, const Palette& target, uint8_t speed, uint8_t first, uint8_t last) {
  Palette present{};
  GetPaletteRange(screen, present, first, last);
  Fade(screen, present, target, speed, first, last);
}

void FadeIn(Screen& screen, const Palette& target, uint8_t speed, uint8_t first, uint8_t last) {
  Fade(screen, kBlackPalette, target, speed, first, last);
}

void FadeOut(Screen& screen, uint8_t speed, uint8_t first, uint8_t last) {
  Palette present{};
  GetPaletteRange(screen, present, first, last);
  Fade(screen, present, kBlackPalette, speed, first, last);
}

}  // namespace glyf
