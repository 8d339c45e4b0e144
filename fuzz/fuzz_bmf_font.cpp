// Fuzz target: a BMF font read from arbitrary bytes, then every code drawn onto a guarded
// memory surface through PutPixel and the colour map.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <glyf/fonts/bmf_font.h>
#include "font_harness.h"

namespace glyf::fuzz {
namespace {

// Three-colour bitmaps of a few sizes, saved with SaveAt.
void WriteSeeds(const std::string& folder) {
  Screen none;
  BmfFont font(none);
  std::vector<uint8_t> glyphs;
  const struct {
    uint8_t code;
    uint16_t w, h;
  } shapes[] = {{'a', 5, 7}, {'W', 9, 8}, {' ', 3, 1}, {'.', 1, 1}, {200, 0, 4}, {'_', 4, 0}};
  for (const auto& s : shapes) {
    font.glyphOffsets[s.code] = uint32_t(glyphs.size());
    font.charWidths[s.code] = s.w;
    font.charHeights[s.code] = s.h;
    for (int y = 0; y < s.h; ++y)
      for (int x = 0; x < s.w; ++x)
        glyphs.push_back(uint8_t((x + 2 * y + s.code) % 4));
  }
  InstallGlyphs(font, glyphs);
  std::remove((folder + "/seed-small.bmf").c_str());
  font.Save(folder + "/seed-small.bmf");
  font.Destroy();
}

}  // namespace
}  // namespace glyf::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  return glyf::fuzz::InitializeTarget(glyf::fuzz::WriteSeeds);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace glyf;
  using namespace glyf::fuzz;
  if (size < 15) return 0;  // a short header ends the program by design
  // A declared size the input cannot fill only allocates a block to fail, and every
  // pixel of the block's fill pattern is drawn: keep it small.
  if (RecordGlyphDataSize(data, size) > std::max<size_t>(size, 8192)) return 0;
  StartMachine();
  WriteBytesTo(InputFile(), data, size);
  GuardedView g;
  BmfFont font(g.view());
  FillOldTables(font);
  font.SetColorMapEntry(0, 9);  // never used: value 0 is transparent
  font.SetColor(15);
  font.LoadAt(InputFile(), 0);  // drawn whether or not it loaded
  DrawEveryCode(font);
  g.CheckGuards();
  font.Destroy();
  return 0;
}
