// Device operations and image transfer not yet built: empty bodies so the table of
// virtual operations links. Each moves to its own file as it is built.
#include "screen/screen.h"

namespace glyf {

void Screen::CopyRect(int16_t, int16_t, Screen&, int16_t, int16_t, int16_t, int16_t) {}
void Screen::CopyScreen(Screen&) {}
void Screen::GetImage(int16_t, int16_t, int16_t, int16_t, LargePtr) {}
void Screen::PutImage(int16_t, int16_t, LargePtr) {}
void Screen::PutSprite(int16_t, int16_t, LargePtr) {}
void Screen::StretchRect(int16_t, int16_t, int16_t, int16_t, Screen&, int16_t, int16_t, int16_t,
                         int16_t) {}
void Screen::FlipHorizontal() {}
int32_t Screen::ImageSize(int16_t, int16_t, int16_t, int16_t) {
  return 0;
}
int32_t Screen::SpriteSize(uint16_t, uint16_t, uint16_t, uint16_t) {
  return 0;
}
void Screen::GetSprite(uint16_t, uint16_t, uint16_t, uint16_t, LargePtr) {}
void Screen::FlipVertical() {}

}  // namespace glyf
