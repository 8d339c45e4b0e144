// pictures: a PCX, BMP or PNG picture loaded into a memory surface, shown centred in mode
// 13h with its own palette, and what the screen shows saved as a screenshot; a key ends
// the program.
//
// Usage: pictures [PICTURE] [SCREENSHOT]. Without a PICTURE the program first draws one
// and saves it as picture.pcx, then loads that; the screenshot is screenshot.png unless
// named.
#include <cstdint>
#include <string>

#include <glyf/glyf.h>

namespace {

// Draws a 160 x 100 scene (a sky of 64 blues, a sun, hills) with an 8-bit palette of its
// own and saves it as name.
glyf::PictureResult MakePicture(const std::string& name) {
  glyf::Screen scene;
  if (!scene.AllocBuffer(160, 100))
    return glyf::PictureResult{glyf::PictureError::TooLarge, "no memory for the scene"};
  glyf::PicturePalette palette;
  palette.count = 80;
  for (int i = 0; i < 64; ++i) {  // entries 16..79: the sky, dark to light
    palette.colours[16 + i][0] = uint8_t(40 + i * 2);
    palette.colours[16 + i][1] = uint8_t(60 + i * 2);
    palette.colours[16 + i][2] = uint8_t(130 + i * 2);
  }
  const uint8_t sun[3] = {255, 220, 90}, hill[3] = {40, 130, 60}, far[3] = {90, 150, 110};
  for (int k = 0; k < 3; ++k) {
    palette.colours[1][k] = sun[k];
    palette.colours[2][k] = hill[k];
    palette.colours[3][k] = far[k];
  }
  for (int16_t y = 0; y < 100; ++y)
    scene.HLine(0, 159, y, 16 + y * 63 / 99);
  scene.FillCircle(118, 30, 14, 1);
  scene.FillCircle(40, 120, 60, 3);
  scene.FillCircle(130, 135, 65, 2);
  glyf::PictureResult saved = glyf::SavePicture(name, scene, palette);
  scene.Destroy();
  return saved;
}

}  // namespace

int main(int argc, char** argv) {
  std::string pictureName = argc > 1 ? argv[1] : "picture.pcx";
  const std::string screenshotName = argc > 2 ? argv[2] : "screenshot.png";
  if (argc <= 1) {
    glyf::PictureResult made = MakePicture(pictureName);
    if (!made) {
      glyf::WriteLine("pictures: cannot save " + pictureName + ": " + made.reason);
      return 1;
    }
  }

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
  glyf::WriteLine(saved ? "pictures: showed " + pictureName + ", saved " + screenshotName
                        : "pictures: cannot save " + screenshotName + ": " + saved.reason);
  glyf::GetKey();

  picture.Destroy();
  screen.Destroy();
  return saved ? 0 : 1;
}
