// Glyph sheets: a picture (PNG, palette or grey; PCX and BMP too) of columns x rows cells,
// read through the library's pictures layer. Each cell is the picture's size divided by
// the grid; cells are glyphs 0, 1, ... row by row from the top left, and ink is every pixel
// whose value differs from the picture's top-left pixel.
#include <glyf/images/picture.h>
#include <glyf/platform/runtime.h>
#include <glyf/screen/screen.h>

#include "tools/glyffont/cell_source.h"

namespace glyffont {

bool ReadSheet(const std::string& path, const CellSourceOptions& options, CellGlyphs& out,
               std::string& error) {
  out = CellGlyphs{};
  out.kind = "sheet";
  const int columns = options.sheetColumns, rows = options.sheetRows;
  glyf::PictureInfo info;
  if (glyf::PictureResult r = glyf::ReadPictureInfo(path, info); !r) {
    error = "cannot read the sheet " + path + ": " + r.reason;
    return false;
  }
  if (columns < 1 || rows < 1 || info.width % uint32_t(columns) != 0 ||
      info.height % uint32_t(rows) != 0) {
    error = "the sheet " + path + " of " + std::to_string(info.width) + " x " +
            std::to_string(info.height) + " pixels does not divide into " +
            std::to_string(columns) + " x " + std::to_string(rows) + " cells";
    return false;
  }
  out.width = int(info.width / uint32_t(columns));
  out.height = int(info.height / uint32_t(rows));
  if (out.width > 255 || out.height > 255) {
    error = "the sheet " + path + " has cells of " + std::to_string(out.width) + " x " +
            std::to_string(out.height) + " pixels (1 to 255 each way can be read)";
    return false;
  }
  glyf::Screen surface;
  glyf::PicturePalette palette;
  if (glyf::PictureResult r = glyf::LoadPicture(path, surface, palette); !r) {
    surface.Destroy();
    error = "cannot read the sheet " + path + ": " + r.reason;
    return false;
  }
  const int width = surface.maxX + 1, height = surface.maxY + 1;
  std::vector<uint8_t> pixels(size_t(width) * size_t(height));
  for (int y = 0; y < height; ++y) {
    const uint8_t* row =
        glyf::ReadBytes(surface.selector, surface.PixelOffset(0, uint16_t(y)), uint32_t(width));
    std::copy(row, row + width, pixels.begin() + ptrdiff_t(y) * width);
  }
  surface.Destroy();
  const uint8_t background = pixels[0];
  const int count = columns * rows;
  out.glyphs.reserve(size_t(count));
  for (int g = 0; g < count; ++g) {
    const int left = (g % columns) * out.width, top = (g / columns) * out.height;
    Bitmap b(out.width, out.height);
    for (int y = 0; y < out.height; ++y) {
      for (int x = 0; x < out.width; ++x) {
        if (pixels[size_t(top + y) * size_t(width) + size_t(left + x)] != background)
          b.Set(x, y, 255);
      }
    }
    out.glyphs.push_back(std::move(b));
  }
  return true;
}

}  // namespace glyffont
