// The hardware palette: the palette copy follows the VGA DAC (ports 3C7h read index,
// 3C8h write index, 3C9h data: red, green, blue of one entry, then the next entry).
#include <glyf/platform/runtime.h>
#include <glyf/vesa/vesa_screen.h>

namespace glyf {

void VesaScreen::ReadPalette() {
  OutPort(0x3C7, 0);
  for (uint8_t& component : palette)
    component = InPort(0x3C9);
}

void VesaScreen::SetPaletteEntry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
  red &= 0x3F;  // the DAC holds 6 bits per component
  green &= 0x3F;
  blue &= 0x3F;
  OutPort(0x3C8, index);
  OutPort(0x3C9, red);
  OutPort(0x3C9, green);
  OutPort(0x3C9, blue);
  Screen::SetPaletteEntry(index, red, green, blue);
}

}  // namespace glyf
