// Box drawing (B3h-DAh) and block characters (B0h-B2h, DBh-DFh) of code page 437, drawn
// from a table of strokes at fixed places of the cell instead of taken from a source font,
// so that every line character meets its neighbours: single and double lines lie on the
// same rows and columns in every character, a double line is two strokes with a gap,
// vertical strokes run the whole cell height and horizontal ones the whole advance.
#pragma once

#include <cstdint>

#include "tools/glyffont/bitmap.h"

namespace glyffont {

/// True for the code page 437 codes drawn from the stroke table (B0h-DFh).
bool IsBoxDrawingCode(uint8_t code);

/// The code's glyph in a cell of width x height pixels, its ink set to value; an empty
/// bitmap when the cell is too small for a double line (under 3 pixels either way).
Bitmap DrawBoxCharacter(uint8_t code, int width, int height, uint8_t value);

}  // namespace glyffont
