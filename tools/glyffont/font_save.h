// Writing a font image to a file through a temporary name: BLF and BMF records with the
// library's own SaveAt, DPF files (which the library cannot save) byte by byte.
#pragma once

#include <string>

#include "tools/glyffont/font_image.h"

namespace glyffont {

bool SaveFontImage(const FontImage& image, const std::string& path, std::string& error);

}  // namespace glyffont
