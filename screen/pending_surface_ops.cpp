// Device operations and image transfer not yet built: empty bodies so the table of
// virtual operations links. Each moves to its own file as it is built.
#include "screen/screen.h"

namespace glyf {

bool Screen::AllocBuffer(uint16_t, uint16_t) { return false; }
void Screen::Clear(int32_t) {}
void Screen::CopyRect(int16_t, int16_t, Screen&, int16_t, int16_t, int16_t, int16_t) {}
void Screen::CopyScreen(Screen&) {}
void Screen::GetImage(int16_t, int16_t, int16_t, int16_t, LargePtr) {}
int32_t Screen::GetPixel(int16_t, int16_t) { return TransparentColour; }
void Screen::HLine(int16_t, int16_t, int16_t, int32_t) {}
void Screen::VLine(int16_t, int16_t, int16_t, int32_t) {}
void Screen::PutPixel(int16_t, int16_t, int32_t) {}
void Screen::PutImage(int16_t, int16_t, LargePtr) {}
void Screen::RawLine(int16_t, int16_t, int16_t, int16_t, int32_t) {}
void Screen::PutSprite(int16_t, int16_t, LargePtr) {}
void Screen::StretchRect(int16_t, int16_t, int16_t, int16_t, Screen&, int16_t, int16_t, int16_t,
                         int16_t) {}
void Screen::SetView(Screen&, int16_t, int16_t, int16_t, int16_t) {}
void Screen::FlipHorizontal() {}
int32_t Screen::ImageSize(int16_t, int16_t, int16_t, int16_t) { return 0; }
int32_t Screen::SpriteSize(uint16_t, uint16_t, uint16_t, uint16_t) { return 0; }
void Screen::GetSprite(uint16_t, uint16_t, uint16_t, uint16_t, LargePtr) {}
void Screen::FlipVertical() {}
void Screen::GetPaletteEntry(uint8_t, uint8_t&, uint8_t&, uint8_t&) {}
void Screen::SetPaletteEntry(uint8_t, uint8_t, uint8_t, uint8_t) {}

}  // namespace glyf
