// Fuzz target: the font tool's console-font reader. Arbitrary bytes (gzip-compressed or
// not) are read as a PSF1 or PSF2 font with its Unicode table, placed onto the code page
// 437 codes and built into DPF cells; every glyph must have the header's cell size and
// every placed code a glyph that exists.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "font_harness.h"
#include "tools/glyffont/cell_build.h"
#include "tools/glyffont/cell_source.h"
#include "tools/glyffont/source_bytes.h"

namespace glyf::fuzz {
namespace {

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i)
    out.push_back(uint8_t(v >> (8 * i)));
}

// A PSF1 font of 256 glyphs of 8 x 8 with a table, and a PSF2 one of 4 glyphs of 9 x 5
// with a table holding a sequence.
void WriteSeeds(const std::string& folder) {
  std::vector<uint8_t> psf1 = {0x36, 0x04, 0x02, 8};
  for (int i = 0; i < 256 * 8; ++i)
    psf1.push_back(uint8_t(i * 37));
  for (int g = 0; g < 256; ++g) {
    for (uint8_t b : {uint8_t(g), uint8_t(0), uint8_t(0xFF), uint8_t(0xFF)})
      psf1.push_back(b);
  }
  WriteBytesTo(folder + "/seed-psf1", psf1.data(), psf1.size());
  std::vector<uint8_t> psf2 = {0x72, 0xB5, 0x4A, 0x86};
  for (uint32_t v : {0u, 32u, 1u, 4u, 10u, 5u, 9u})
    Put32(psf2, v);
  for (int i = 0; i < 40; ++i)
    psf2.push_back(uint8_t(i * 53));
  for (int b :
       {0x41, 0xFF, 0x42, 0xC3, 0xA9, 0xFE, 0x65, 0xCC, 0x81, 0xFF, 0xE2, 0x96, 0x88, 0xFF, 0xFF})
    psf2.push_back(uint8_t(b));
  WriteBytesTo(folder + "/seed-psf2", psf2.data(), psf2.size());
}

}  // namespace
}  // namespace glyf::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  return glyf::fuzz::InitializeTarget(glyf::fuzz::WriteSeeds);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace glyffont;
  std::vector<uint8_t> bytes(data, data + size);
  std::string error;
  if (IsGzip(bytes)) {
    std::vector<uint8_t> unpacked;
    if (!Gunzip(bytes, 1 << 20, unpacked, error)) return 0;
    bytes.swap(unpacked);
  }
  CellGlyphs glyphs;
  if (!ReadPsf(bytes, "input", glyphs, error)) {
    if (error.empty() || error.find('\n') != std::string::npos) std::abort();
    return 0;
  }
  for (const Bitmap& g : glyphs.glyphs) {
    if (g.width != glyphs.width || g.height != glyphs.height ||
        g.pixels.size() != size_t(g.width) * size_t(g.height))
      std::abort();
  }
  if (glyphs.unicodeTable && glyphs.characters.size() != glyphs.glyphs.size()) std::abort();
  CellFont font;
  font.source = std::move(glyphs);
  font.glyphAt = PlaceGlyphs(font.source, Charset::Cp437);
  for (int g : font.glyphAt) {
    if (g < -1 || g >= int(font.source.glyphs.size())) std::abort();
  }
  BuildOptions o;
  o.format = FontFormat::Dpf;
  BuiltFont built;
  if (BuildFromCells(font, o, built, error)) {
    for (const BuiltGlyph& g : built.glyphs) {
      if (!g.present || g.pixels.width != font.source.width) std::abort();
    }
  }
  return 0;
}
