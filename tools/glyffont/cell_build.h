// Fonts built from bitmap sources (console fonts, ROM dumps, glyph sheets): each code's
// cell is taken pixel for pixel into the format asked for. A DPF keeps the source's cell;
// a BLF draws ink in its highest grey level, a BMF in its --colour; every glyph of those is
// as wide as the cell.
#pragma once

#include <string>

#include "tools/glyffont/arguments.h"
#include "tools/glyffont/cell_source.h"
#include "tools/glyffont/font_builder.h"

namespace glyffont {

// The options of build that shape outline glyphs have no meaning for cells: false with a
// one-line reason naming the first one given (and --size or --cell unless they agree with
// the cell).
bool CheckCellOptions(const Arguments& a, const CellFont& cells, std::string& error);

// The glyphs of the font from the placed cells; false with a reason.
bool BuildFromCells(const CellFont& cells, const BuildOptions& options, BuiltFont& font,
                    std::string& error);

}  // namespace glyffont
