// Drawing through colour maps: translucent, lit and recoloured forms of the operations
// users draw with. Each clips exactly as its opaque form (HLine, Bar, FillCircle,
// FillPolygon, PutSprite, PutImage) and changes the same pixels; a translucent pixel
// becomes map[a][b] for the colour a drawn and the pixel b under it, read through the read
// window on banked video memory, so every screen gives the same frame as a memory surface.
// None of them allocates; an invalid map draws nothing.
#pragma once

#include <cstdint>

#include <glyf/colour_maps/colour_map.h>
#include <glyf/screen/screen.h>

namespace glyf {

/// The run x1..x2 of row y, clipped as HLine: each pixel p becomes map[colour][p].
void TransHLine(Screen& screen, int16_t x1, int16_t x2, int16_t y, int32_t colour,
                const ColourMap& map);
/// The rectangle, clipped as Bar: each pixel p becomes map[colour][p].
void TransBar(Screen& screen, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int32_t colour,
              const ColourMap& map);
/// The disc of FillCircle: each pixel p becomes map[colour][p].
void TransFillCircle(Screen& screen, int16_t cx, int16_t cy, int16_t radius, int32_t colour,
                     const ColourMap& map);
/// The polygon of FillPolygon: each pixel p becomes map[colour][p].
void TransFillPolygon(Screen& screen, uint16_t count, const Point* points, int32_t colour,
                      const ColourMap& map);

/// The sprite at (x, y), clipped as PutSprite: each sprite pixel a over p becomes map[a][p].
void TransSprite(Screen& screen, int16_t x, int16_t y, LargePtr sprite, const ColourMap& map);
/// The sprite at (x, y), clipped as PutSprite, lit: each sprite pixel a is drawn as
/// map[level][a] (a light map: 255 the sprite's own colours).
void LitSprite(Screen& screen, int16_t x, int16_t y, LargePtr sprite, const ColourMap& map,
               uint8_t level);
/// The sprite at (x, y), clipped as PutSprite: each sprite pixel a is drawn as table.map[a].
void RemapSprite(Screen& screen, int16_t x, int16_t y, LargePtr sprite, const RemapTable& table);

/// The image block at (x, y), clipped as PutImage: each image pixel a over p becomes
/// map[a][p].
void TransImage(Screen& screen, int16_t x, int16_t y, LargePtr image, const ColourMap& map);
/// The image block at (x, y), clipped as PutImage: each image pixel a is drawn as
/// table.map[a].
void RemapImage(Screen& screen, int16_t x, int16_t y, LargePtr image, const RemapTable& table);

}  // namespace glyf
