// paint: a small paint program in mode 13h. While the left button is held it draws lines
// between successive mouse positions, in colour 15 at first; a click in the strip of the
// sixteen first colours along the bottom 10 rows picks another. s saves the picture (the
// rows above the strip) as paint.pcx; Escape ends.
//
// The mouse driver reports positions in its own virtual screen, 640 x 200 in mode 13h, so
// the column is halved. The cursor is drawn by the display over the frame, never into
// video memory, so the program draws without hiding it.
#include <cstdint>
#include <string>

#include <glyf/glyf.h>

namespace {

constexpr int16_t kWidth = 320, kHeight = 200;
constexpr int16_t kStripTop = kHeight - 10;  // the palette strip: the bottom 10 rows
constexpr int16_t kSwatchWidth = kWidth / 16;
constexpr uint8_t kEscape = 27;

void DrawStrip(glyf::Screen& screen) {
  for (int16_t i = 0; i < 16; ++i)
    screen.Bar(int16_t(i * kSwatchWidth), kStripTop, int16_t(i * kSwatchWidth + kSwatchWidth - 1),
               kHeight - 1, i);
}

bool Save(glyf::Screen& screen) {
  glyf::PicturePalette palette;
  glyf::PaletteFromScreen(screen, palette);
  const glyf::PictureResult saved =
      glyf::SavePictureRect("paint.pcx", screen, 0, 0, kWidth - 1, kStripTop - 1, palette);
  glyf::WriteLine(saved ? "paint: saved paint.pcx"
                        : "paint: cannot save paint.pcx: " + saved.reason);
  return bool(saved);
}

}  // namespace

int main() {
  glyf::VesaScreen screen;
  if (!screen.SetMode(0x13)) {
    glyf::WriteLine("paint: cannot enter mode 13h");
    return 1;
  }
  if (glyf::MouseReset() == 0) {
    screen.Destroy();
    glyf::WriteLine("paint: no mouse");
    return 1;
  }
  glyf::DescribeKeys("draw with the left button, s saves paint.pcx, Esc ends");
  screen.Clear(0);
  DrawStrip(screen);
  glyf::ShowMouse();

  int32_t colour = 15;
  bool wasHeld = false;
  int16_t lastX = 0, lastY = 0;
  bool running = true, saved = true;
  while (running) {
    glyf::WaitRetrace();
    const glyf::MouseStatus mouse = glyf::MouseState();
    const int16_t x = int16_t(mouse.x / 2), y = mouse.y;
    const bool held = mouse.buttons & glyf::kMouseLeft;
    if (held && !wasHeld && y >= kStripTop) colour = x / kSwatchWidth;  // a click picks
    // A stroke started above the strip stays above it.
    const bool drawing = held && (wasHeld ? lastY < kStripTop : y < kStripTop);
    const int16_t clippedY = y < kStripTop ? y : int16_t(kStripTop - 1);
    if (drawing) screen.Line(wasHeld ? lastX : x, wasHeld ? lastY : clippedY, x, clippedY, colour);
    wasHeld = held;
    lastX = x;
    lastY = drawing ? clippedY : y;
    while (running && glyf::KeyReady()) {
      const uint8_t key = glyf::GetKey();
      if (key == kEscape) running = false;
      if (key == 's' || key == 'S') saved = Save(screen);
    }
  }
  glyf::HideMouse();
  screen.Destroy();
  return saved ? 0 : 1;
}
