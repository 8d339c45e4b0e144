// Fonts read by the library, for drawing pictures of them: the format's own type (BlfFont,
// BmfFont, DpfFont) bound to a screen and loaded with its LoadAt.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <glyf/fonts/font.h>
#include <glyf/screen/screen.h>
#include "tools/glyffont/font_builder.h"

namespace glyffont {

// Loads the record at position of path into a new font of format bound to screen; nullptr
// with a reason when the library's LoadAt refuses it.
std::unique_ptr<glyf::Font> LoadLibraryFont(const std::string& path, FontFormat format,
                                            uint32_t position, glyf::Screen& screen,
                                            std::string& error);

}  // namespace glyffont
