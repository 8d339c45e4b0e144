/*
 * Picks the library class for a format, binds it to the caller's screen and loads one record into
 * it. The caller owns the result and calls Destroy on it before letting it go, as Picture does.
 */
#include "tools/glyffont/library_font.h"

#include <glyf/fonts/blf_font.h>
#include <glyf/fonts/bmf_font.h>
#include <glyf/fonts/dpf_font.h>

namespace glyffont {

std::unique_ptr<glyf::Font> LoadLibraryFont(const std::string& path, FontFormat format,
                                            uint32_t position, glyf::Screen& screen,
                                            std::string& error) {
  // Tested before the ByteString for LoadAt is made, since that type holds no more than kMaxLength
  // bytes.
  if (path.size() > glyf::ByteString::kMaxLength) {
    error = "the path " + path + " is longer than a file name the library takes (255 bytes)";
    return nullptr;
  }
  std::unique_ptr<glyf::Font> font;
  switch (format) {
    case FontFormat::Blf:
      font = std::make_unique<glyf::BlfFont>(screen);
      break;
    case FontFormat::Bmf:
      font = std::make_unique<glyf::BmfFont>(screen);
      break;
    case FontFormat::Dpf:
      font = std::make_unique<glyf::DpfFont>(screen);
      break;
  }
  if (!font->LoadAt(glyf::ByteString(path), int32_t(position))) {
    // Destroy comes first, while the object still exists; the unique_ptr deletes it on return.
    font->Destroy();
    error = std::string("the library cannot load ") + path + " as a " + FormatName(format) +
            " font (see glyffont info)";
    return nullptr;
  }
  return font;
}

}  // namespace glyffont
