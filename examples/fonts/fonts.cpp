// fonts: a BLF and a BMF font on a 640 x 480 VBE mode, one centred line in each and a word
// at each of the nine justified places; then a wait for a key.
#include <cstdint>

#include <glyf/glyf.h>

int main() {
  glyf::VesaScreen screen;
  glyf::BlfFont blf(screen);  // anti-aliased glyphs in palette entries 252-255
  glyf::BmfFont bmf(screen);  // shaded glyphs whose pixel values 1-3 go through a colour map
  if (!blf.Load("WC2.BLF") || !bmf.Load("VORN.BMF")) {
    glyf::WriteLine("fonts: cannot read WC2.BLF or VORN.BMF");
    return 1;
  }
  if (!screen.SetMode(0x101)) {
    glyf::WriteLine("fonts: cannot enter VBE mode 101h (640 x 480)");
    return 1;
  }

  // Greys for the BLF font, dark to white (6-bit DAC values); three golds for the BMF font.
  for (uint8_t i = 0; i < 4; ++i)
    screen.SetPaletteEntry(uint8_t(252 + i), uint8_t(21 * i), uint8_t(21 * i), uint8_t(21 * i));
  screen.SetPaletteEntry(100, 40, 28, 0);
  screen.SetPaletteEntry(101, 56, 44, 8);
  screen.SetPaletteEntry(102, 63, 60, 30);
  for (uint8_t value = 1; value <= 3; ++value)
    bmf.SetColorMapEntry(value, uint8_t(99 + value));

  bmf.DrawCentered(150, "Bitmap fonts");
  blf.DrawCentered(int16_t(160 + bmf.TextHeight("B")), "centred, and justified at the edges");

  // Horizontal 0 left, 1 centred, 2 right; vertical 0 bottom, 1 centred, 2 top.
  const char* names[3][3] = {{"bottom left", "bottom", "bottom right"},
                             {"left", "", "right"},
                             {"top left", "top", "top right"}};
  for (uint8_t vertical = 0; vertical < 3; ++vertical)
    for (uint8_t horizontal = 0; horizontal < 3; ++horizontal)
      blf.DrawJustified(horizontal, vertical, names[vertical][horizontal]);

  glyf::GetKey();
  screen.Destroy();
  blf.Destroy();
  bmf.Destroy();
  return 0;
}
