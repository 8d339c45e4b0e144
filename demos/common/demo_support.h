// What several demo programs share: the failure exit, the palette entries they set and
// the nine justified texts.
#pragma once

#include <cstdint>

#include <glyf/fonts/bmf_font.h>
#include <glyf/platform/files.h>
#include <glyf/screen/screen.h>

namespace glyf::demo {

// Writes the message as one line on standard output and ends the program with exit code 0.
[[noreturn]] inline void Fail(const char* message) {
  WriteLine(message);
  ExitProgram(0);
}

struct PaletteEntry {
  uint8_t index, red, green, blue;
};

// Four greys, dark to white, for the BLF glyph colours 252 to 255.
constexpr PaletteEntry kGreys[] = {
    {252, 0, 0, 0}, {253, 31, 31, 31}, {254, 53, 53, 53}, {255, 63, 63, 63}};

// Three colour sets of three shades each: entries 1-3, 4-6 and 7-9.
constexpr PaletteEntry kColourSets[] = {
    {1, 0, 25, 19},  {2, 0, 41, 40}, {3, 0, 63, 54}, {4, 25, 25, 19}, {5, 40, 41, 40},
    {6, 63, 63, 54}, {7, 25, 0, 0},  {8, 40, 0, 0},  {9, 63, 0, 0},
};

// Sets the entries in order with the screen's SetPaletteEntry.
template <size_t N>
void SetPalette(Screen& screen, const PaletteEntry (&entries)[N]) {
  for (const PaletteEntry& e : entries)
    screen.SetPaletteEntry(e.index, e.red, e.green, e.blue);
}

// Colour set n (1 to 3) draws pixel values 1 to 3 in entries 3n - 2 to 3n.
inline void UseColourSet(BmfFont& font, uint8_t set) {
  for (uint8_t i = 1; i <= 3; ++i)
    font.SetColorMapEntry(i, uint8_t(i + 3 * (set - 1)));
}

struct Justified {
  uint8_t horizontal;  // 0 left, 1 centred, 2 right
  uint8_t vertical;    // 0 bottom, 1 centred, 2 top
  const char* text;
};

// The nine justified texts in drawing order; the fifth is the program's own.
struct NineTexts {
  Justified texts[9];
};
constexpr NineTexts JustifiedTexts(const char* centred) {
  return NineTexts{{{0, 2, "Left Top justification"},
                    {1, 2, "Center Top justification"},
                    {2, 2, "Right Top justification"},
                    {0, 1, "Left center justification"},
                    {1, 1, centred},
                    {2, 1, "Right center justification"},
                    {0, 0, "Left bottom justification"},
                    {1, 0, "Center bottom justification"},
                    {2, 0, "Right bottom justification"}}};
}

// What the keys do, for the window title: glyfdem1 to glyfdem5 end at any key, the
// scrollers end at Escape and scroll at any other key.
constexpr const char* kAnyKeyEnds = "any key ends";
constexpr const char* kScrollerKeys = "Esc ends, other keys scroll";

// The two credit lines of the bitmap-font demos: a year, then the fonts' authors (VORN and
// VORN3D come from DejaVu, VORNMC from the Adobe and DEC 75 dpi bitmaps).
constexpr const char* kCreditYear = "Shaded by glyffont in 2026";
constexpr const char* kCreditAuthor = "Glyphs: DejaVu, Adobe, DEC";

}  // namespace glyf::demo
