// Raw ROM dumps of a video card's character set: the glyphs one after another, each its
// rows of whole bytes, top row first, leftmost pixel in bit 7, with nothing else in the
// file. The PC's sets are 8 pixels wide: 2048 bytes hold 256 glyphs of 8 x 8, 3584 of
// 8 x 14 and 4096 of 8 x 16; other cells are named with --rom WxH.
#include <algorithm>

#include "tools/glyffont/cell_source.h"

namespace glyffont {

namespace {

struct RomSize {
  size_t bytes;
  int height;
};
constexpr RomSize kRomSizes[] = {{2048, 8}, {3584, 14}, {4096, 16}};

}  // namespace

bool RomHeightForSize(size_t bytes, int& height) {
  for (const RomSize& r : kRomSizes) {
    if (r.bytes == bytes) {
      height = r.height;
      return true;
    }
  }
  return false;
}

bool ReadRom(const std::vector<uint8_t>& bytes, const std::string& name,
             const CellSourceOptions& options, CellGlyphs& out, std::string& error) {
  out = CellGlyphs{};
  out.kind = "ROM";
  out.width = 8;
  if (options.romWidth > 0) {
    out.width = options.romWidth;
    out.height = options.romHeight;
  } else if (!RomHeightForSize(bytes.size(), out.height)) {
    error = name + " has " + std::to_string(bytes.size()) +
            " bytes, not the 2048, 3584 or 4096 of a ROM dump of 256 glyphs of 8 x 8, 8 x 14 "
            "or 8 x 16 (name the cell with --rom WxH)";
    return false;
  }
  const size_t glyphBytes = size_t(out.height) * size_t((out.width + 7) / 8);
  if (bytes.empty() || bytes.size() % glyphBytes != 0) {
    error = name + " has " + std::to_string(bytes.size()) + " bytes, not a whole number of " +
            std::to_string(out.width) + " x " + std::to_string(out.height) + " glyphs (" +
            std::to_string(glyphBytes) + " bytes each)";
    return false;
  }
  // A dump of more than 256 glyphs keeps the ones on the 256 codes.
  const size_t count = std::min<size_t>(bytes.size() / glyphBytes, 256);
  for (size_t g = 0; g < count; ++g) {
    out.glyphs.push_back(UnpackCell(bytes.data() + g * glyphBytes, out.width, out.height));
  }
  return true;
}

}  // namespace glyffont
