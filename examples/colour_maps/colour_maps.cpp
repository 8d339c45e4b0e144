// colour_maps: drawing through colour maps in mode 13h. A scene (sky, sun, hills) gets a
// translucent window drawn over it with a translucency map, and a ball rolls away from the
// viewer, each copy drawn through a light map at a lower level the farther it is, fading
// toward the dark of the distance. What the screen shows is saved as a screenshot; a key
// ends the program.
//
// Usage: colour_maps [SCREENSHOT] (colour_maps.png unless named).
#include <cstdint>
#include <string>

#include <glyf/glyf.h>

namespace {

// The palette, 6-bit values: 0 black, 16..79 the sky dark to light, 80..111 a red ramp for
// the ball, 112..143 greys, 144..175 greens for the hills, 1 the sun.
void SetPalette(glyf::Screen& screen) {
  screen.SetPaletteEntry(0, 0, 0, 0);
  screen.SetPaletteEntry(1, 63, 55, 22);
  for (int i = 0; i < 64; ++i)
    screen.SetPaletteEntry(uint8_t(16 + i), uint8_t(10 + i / 2), uint8_t(15 + i / 2),
                           uint8_t(32 + i / 2));
  for (int i = 0; i < 32; ++i) {
    screen.SetPaletteEntry(uint8_t(80 + i), uint8_t(2 * i + 1), uint8_t(i / 3), uint8_t(i / 4));
    screen.SetPaletteEntry(uint8_t(112 + i), uint8_t(2 * i), uint8_t(2 * i), uint8_t(2 * i + 1));
    screen.SetPaletteEntry(uint8_t(144 + i), uint8_t(i / 2), uint8_t(2 * i), uint8_t(i / 2 + 4));
  }
}

void DrawScene(glyf::Screen& screen) {
  for (int16_t y = 0; y < 200; ++y)
    screen.HLine(0, 319, y, 16 + y * 63 / 199);
  screen.FillCircle(250, 40, 18, 1);
  screen.FillCircle(60, 260, 130, 150);
  screen.FillCircle(260, 280, 140, 165);
}

// A ball of 24 x 24 shaded from a light spot: captured as a sprite into a large block.
uint16_t MakeBall() {
  glyf::Screen ball;
  if (!ball.AllocBuffer(24, 24)) return 0;
  for (int r = 11; r >= 0; --r)
    ball.FillCircle(int16_t(11 - (11 - r) / 3), int16_t(11 - (11 - r) / 3), int16_t(r),
                    80 + 31 - r * 2);
  const int32_t size = ball.SpriteSize(0, 0, 23, 23);
  uint16_t block = 0;
  glyf::AllocLarge(block, size);
  if (block != 0) ball.GetSprite(0, 0, 23, 23, glyf::LargePtr{0, block});
  ball.Destroy();
  return block;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string screenshotName = argc > 1 ? argv[1] : "colour_maps.png";
  glyf::VesaScreen screen;
  if (!screen.SetMode(0x13)) {
    glyf::WriteLine("colour_maps: cannot enter mode 13h");
    return 1;
  }
  SetPalette(screen);
  DrawScene(screen);

  // Both maps come from the screen's own palette: the translucency map shows 40 % of the
  // colour drawn over 60 % of the colour under it; the light map moves colours toward black.
  glyf::ColourMap glass, light;
  if (!glass.Valid() || !light.Valid()) {
    glyf::WriteLine("colour_maps: no memory for the maps");
    return 1;
  }
  glyf::BuildTransMap(glass, screen.palette, glyf::Rgb{102, 102, 102});
  glyf::BuildLightMap(light, screen.palette, glyf::Rgb{0, 0, 0});

  // The window: a translucent grey body and a darker title bar, the scene showing through.
  glyf::TransBar(screen, 40, 30, 200, 130, 140, glass);
  glyf::TransBar(screen, 40, 30, 200, 42, 112, glass);
  screen.Rectangle(40, 30, 200, 130, 143);

  // The ball, from near (full light) to far (nearly dark).
  uint16_t ball = MakeBall();
  if (ball == 0) {
    glyf::WriteLine("colour_maps: no memory for the ball");
    return 1;
  }
  for (int i = 0; i < 6; ++i) {
    const uint8_t level = uint8_t(255 - i * 42);
    glyf::LitSprite(screen, int16_t(230 - i * 30), int16_t(160 - i * 18), glyf::LargePtr{0, ball},
                    light, level);
  }
  glyf::FreeLarge(ball);

  glyf::PictureResult saved = glyf::SaveScreenshot(screenshotName, screen);
  glyf::WriteLine(saved ? "colour_maps: saved " + screenshotName
                        : "colour_maps: cannot save " + screenshotName + ": " + saved.reason);
  glyf::GetKey();
  screen.Destroy();
  return saved ? 0 : 1;
}
