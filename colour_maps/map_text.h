// Text through colour maps: the three font formats drawn translucently, and BLF glyphs
// (whose sprites hold fixed palette indices) recoloured. The pen moves and the glyphs are
// placed and clipped exactly as the font's own DrawText places and clips them.
#pragma once

#include <cstdint>

#include <glyf/colour_maps/colour_map.h>
#include <glyf/fonts/blf_font.h>
#include <glyf/fonts/bmf_font.h>
#include <glyf/fonts/dpf_font.h>

namespace glyf {

/// Draws text as BlfFont::DrawText does, each glyph through TransSprite.
void TransText(BlfFont& font, int16_t x, int16_t y, const ByteString& text, const ColourMap& map);
/// Draws text as BmfFont::DrawText does: a glyph pixel of value v over p becomes
/// map[colorMap[v]][p].
void TransText(BmfFont& font, int16_t x, int16_t y, const ByteString& text, const ColourMap& map);
/// Draws text as DpfFont::DrawText does: a set bit over p becomes map[colorMap[1]][p].
void TransText(DpfFont& font, int16_t x, int16_t y, const ByteString& text, const ColourMap& map);
/// Draws text as BlfFont::DrawText does, each glyph through RemapSprite.
void RemapText(BlfFont& font, int16_t x, int16_t y, const ByteString& text,
               const RemapTable& table);
/// Draws text as BlfFont::DrawText does, every glyph pixel in `colour`.
void ColourText(BlfFont& font, int16_t x, int16_t y, const ByteString& text, uint8_t colour);

}  // namespace glyf
