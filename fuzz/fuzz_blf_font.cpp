// Fuzz target: a BLF font read from arbitrary bytes, then every code drawn onto a guarded
// memory surface through PutSprite.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <glyf/fonts/blf_font.h>
#include "font_harness.h"

namespace glyf::fuzz {
namespace {

// Glyph sprites made by GetSprite from shapes drawn on a memory surface, saved with SaveAt.
void WriteSeeds(const std::string& folder) {
  Screen canvas;
  if (!canvas.AllocBuffer(16, 16)) std::abort();
  std::vector<uint8_t> glyphs;
  BlfFont font(canvas);
  const char codes[] = {'A', 'b', ' ', '|', '\0'};
  for (int i = 0; i < 5; ++i) {
    canvas.Clear(0);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 6; ++x)
        if ((x * 3 + y * (i + 1)) % 5 < 2)
          canvas.PutPixel(int16_t(x), int16_t(y), 252 + (x + y) % 4);
    const int32_t size = canvas.SpriteSize(0, 0, 5, 7);
    uint16_t block = 0;
    AllocLarge(block, size);
    canvas.GetSprite(0, 0, 5, 7, LargePtr{0, block});
    const uint8_t* p = ReadBytes(block, 0, uint32_t(size));
    const uint8_t code = uint8_t(codes[i]);
    font.glyphOffsets[code] = uint32_t(glyphs.size());
    font.charWidths[code] = uint16_t(6 + i % 2);
    font.charHeights[code] = 8;
    glyphs.insert(glyphs.end(), p, p + size);
    FreeLarge(block);
  }
  InstallGlyphs(font, glyphs);
  std::remove((folder + "/seed-small.blf").c_str());
  font.Save(folder + "/seed-small.blf");
  // The same font twice in one file: the second record reads at an offset into the first.
  std::remove((folder + "/seed-two.blf").c_str());
  font.glyphOffsets[uint8_t('A')] = uint32_t(glyphs.size() - 3);
  font.Save(folder + "/seed-two.blf");
  font.SaveAt(folder + "/seed-two.blf", -1);
  font.Destroy();
  canvas.Destroy();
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
  // A declared size the input cannot fill only allocates a block to fail: keep it small.
  if (RecordGlyphDataSize(data, size) > std::max<size_t>(size, 1 << 16)) return 0;
  StartMachine();
  WriteBytesTo(InputFile(), data, size);
  GuardedView g;
  BlfFont font(g.view());
  FillOldTables(font);
  font.LoadAt(InputFile(), 0);  // drawn whether or not it loaded
  DrawEveryCode(font);
  g.CheckGuards();
  font.Destroy();
  return 0;
}
