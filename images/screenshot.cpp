#include <glyf/images/screenshot.h>

#include <glyf/images/engine/picture_codec.h>
#include <glyf/images/palette_depth.h>

namespace glyf {

PictureResult SaveScreenshot(const std::string& fileName, VesaScreen& screen) {
  if (!screen.modeSet || screen.selector == 0)
    return images::Failure(PictureError::Unsupported, "no video mode is set");
  // The palette as the DAC holds it now, even if its ports were written directly.
  screen.ReadPalette();
  PicturePalette palette;
  PaletteFromScreen(screen, palette);
  return SavePicture(fileName, screen, palette);
}

}  // namespace glyf
