// pictures: a PCX, BMP or PNG picture loaded into a memory surface, shown centred in mode
// 13h with its own palette, and what the screen shows saved as a screenshot; a key ends
// the program. Usage: pictures [PICTURE [SCREENSHOT]], by default picture.png and
// screenshot.png in the current folder.
#include <cstdint>
#include <string>

#include <glyf/glyf.h>

int main(int argc, char** argv) {
  const std::string pictureName = argc > 1 ? argv[1] : "picture.png";
  const std::string screenshotName = argc > 2 ? argv[2] : "screenshot.png";

  // The picture's indices go into a memory surface of its size; its palette (8-bit values)
  // comes apart from them.
  glyf::Screen picture;
  glyf::PicturePalette palette;
  glyf::PictureResult loaded = glyf::LoadPicture(pictureName, picture, palette);
  if (!loaded) {
    glyf::WriteLine("pictures: cannot load " + pictureName + ": " + loaded.reason);
    return 1;
  }

  glyf::VesaScreen screen;
  if (!screen.SetMode(0x13)) {
    glyf::WriteLine("pictures: cannot enter mode 13h");
    picture.Destroy();
    return 1;
  }
  // The DAC takes 6-bit values: ShowPicturePalette narrows the picture's entries.
  glyf::ShowPicturePalette(screen, palette);
  screen.Clear(0);
  // Centred; a picture larger than the screen is cut at its edges by CopyRect.
  const int16_t x = int16_t((320 - (picture.maxX + 1)) / 2);
  const int16_t y = int16_t((200 - (picture.maxY + 1)) / 2);
  screen.CopyRect(x, y, picture, 0, 0, int16_t(picture.maxX), int16_t(picture.maxY));

  // The screenshot holds the mode's frame and the DAC's palette, widened back to 8 bits.
  glyf::PictureResult saved = glyf::SaveScreenshot(screenshotName, screen);
  glyf::WriteLine(saved ? "pictures: saved " + screenshotName
                        : "pictures: cannot save " + screenshotName + ": " + saved.reason);
  glyf::GetKey();

  picture.Destroy();
  screen.Destroy();
  return saved ? 0 : 1;
}
