// sprites: a sprite drawn once, captured with GetSprite, and moved across a memory surface
// that is copied to the screen after each step (double buffering: the screen never shows a
// half-drawn step). The arrow keys move the sprite, any other key moves it right, Escape
// ends the program.
#include <cstdint>

#include <glyf/glyf.h>

namespace {

constexpr uint8_t kEscape = 27;
constexpr int16_t kStep = 8;
constexpr int16_t kSize = 24;  // the sprite is kSize x kSize pixels

// Draws the sprite at the top-left corner of surface: a ring with a bar across it;
// colour 0 is left transparent.
void DrawShape(glyf::Screen& surface) {
  surface.Bar(0, 0, kSize - 1, kSize - 1, 0);
  surface.FillCircle(kSize / 2, kSize / 2, kSize / 2 - 1, 14);
  surface.FillCircle(kSize / 2, kSize / 2, kSize / 4, 0);
  surface.Bar(2, kSize / 2 - 1, kSize - 3, kSize / 2 + 1, 12);
}

// The background of each step: grey stripes, 10 rows each.
void DrawBackground(glyf::Screen& surface) {
  for (int16_t y = 0; y <= int16_t(surface.maxY); y += 10)
    surface.Bar(0, y, int16_t(surface.maxX), int16_t(y + 9), y / 10 % 2 ? 8 : 7);
}

}  // namespace

int main() {
  glyf::VesaScreen screen;
  if (!screen.SetMode(0x13)) {
    glyf::WriteLine("sprites: cannot enter mode 13h");
    return 1;
  }
  glyf::Screen buffer;
  if (!buffer.AllocBuffer(320, 200)) {
    glyf::WriteLine("sprites: no memory for the drawing surface");
    screen.Destroy();
    return 1;
  }

  DrawShape(buffer);
  uint16_t spriteBlock = 0;
  glyf::AllocLarge(spriteBlock, buffer.SpriteSize(0, 0, kSize - 1, kSize - 1));
  if (spriteBlock == 0) {
    glyf::WriteLine("sprites: no memory for the sprite");
    buffer.Destroy();
    screen.Destroy();
    return 1;
  }
  glyf::LargePtr sprite{0, spriteBlock};
  buffer.GetSprite(0, 0, kSize - 1, kSize - 1, sprite);

  int16_t x = 0, y = 88;
  for (;;) {
    DrawBackground(buffer);
    buffer.PutSprite(x, y, sprite);
    screen.CopyScreen(buffer);

    uint8_t key = glyf::GetKey();
    if (key == kEscape) break;
    uint8_t scan = key == 0 ? glyf::GetKey() : 0;  // extended keys: 0, then the scan code
    switch (scan) {
      case 0x48:
        y -= kStep;
        break;  // up
      case 0x50:
        y += kStep;
        break;  // down
      case 0x4B:
        x -= kStep;
        break;  // left
      default:
        x += kStep;
        break;  // right, and any other key
    }
    // Leave at one edge, come back at the other.
    if (x > int16_t(screen.maxX)) x = -kSize;
    if (x < -kSize) x = int16_t(screen.maxX);
    if (y > int16_t(screen.maxY)) y = -kSize;
    if (y < -kSize) y = int16_t(screen.maxY);
  }

  glyf::FreeLarge(spriteBlock);
  buffer.Destroy();
  screen.Destroy();
  return 0;
}
