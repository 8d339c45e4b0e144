// Fuzz target: a DPF font read from arbitrary bytes, then every code drawn onto a guarded
// memory surface through PutPixel.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <glyf/fonts/dpf_font.h>
#include "font_harness.h"

namespace glyf::fuzz {
namespace {

std::vector<uint8_t> Dpf(uint8_t w, uint8_t h, uint8_t countByte, uint8_t first) {
  std::vector<uint8_t> out = {0, 0, 0, 0, w, h, countByte, first, 0, 0, 0, 0, 0, 0, 0, 0};
  const size_t rowSize = (w + 7) / 8, count = countByte ? countByte : 256;
  for (size_t g = 0; g < count; ++g)
    for (size_t r = 0; r < h; ++r)
      for (size_t b = 0; b < rowSize; ++b)
        out.push_back(uint8_t((g * 37 + r * 11 + b * 5) * 0x45));
  return out;
}

// Cells written byte by byte: 8 x 8, 9 columns, a run that wraps past code 255.
void WriteSeeds(const std::string& folder) {
  WriteBytesTo(folder + "/seed-8x8.dpf", Dpf(8, 8, 4, 'A').data(), 16 + 4 * 8);
  std::vector<uint8_t> nine = Dpf(9, 10, 10, 250);
  WriteBytesTo(folder + "/seed-9x10.dpf", nine.data(), nine.size());
  std::vector<uint8_t> wide = Dpf(17, 3, 5, 30);
  WriteBytesTo(folder + "/seed-17x3.dpf", wide.data(), wide.size());
}

}  // namespace
}  // namespace glyf::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  return glyf::fuzz::InitializeTarget(glyf::fuzz::WriteSeeds);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace glyf;
  using namespace glyf::fuzz;
  if (size < 16) return 0;  // a short header ends the program by design
  // Glyph data the input cannot fill only allocates a block to fail, and every set bit of
  // the block's fill pattern is drawn: keep it small.
  const uint32_t glyphData = uint32_t((data[4] + 7) / 8) * data[5] * (data[6] ? data[6] : 256);
  if (glyphData > std::max<size_t>(size, 8192)) return 0;
  StartMachine();
  WriteBytesTo(InputFile(), data, size);
  GuardedView g;
  DpfFont font(g.view());
  FillOldTables(font);
  font.SetColor(7);
  font.LoadAt(InputFile(), 0);  // drawn whether or not it loaded
  DrawEveryCode(font);
  g.CheckGuards();
  font.Destroy();
  return 0;
}
