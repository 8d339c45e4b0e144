// Fonts read from files are untrusted: whatever the tables, offsets and glyph bytes say,
// drawing reaches no memory outside the glyph block and writes nothing outside the surface.
#include <gtest/gtest.h>

#include <random>

#include <glyf/fonts/blf_font.h>
#include <glyf/fonts/bmf_font.h>
#include <glyf/fonts/dpf_font.h>
#include "font_fixtures.h"
#include "support/machine_test.h"
#include "support/surface_support.h"

namespace glyf {
namespace {

using fonts_test::Bytes;

class UntrustedFontTest : public test::MachineTest {};

// Random tables over random glyph bytes, every code drawn at positions in and around the
// surface. A protection fault would throw; the guards show any write outside the view.
TEST_F(UntrustedFontTest, RandomTablesAndGlyphBytesStayInsideTheBlockAndTheSurface) {
  std::mt19937 random(20240611);
  auto below = [&](uint32_t n) { return uint32_t(random() % n); };
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE(round);
    test::GuardedSurface g(24, 16);
    BlfFont blf(g.view());
    BmfFont bmf(g.view());
    DpfFont dpf(g.view());
    Bytes glyphs(1 + below(400));
    for (uint8_t& b : glyphs)
      b = uint8_t(below(4) == 0 ? below(256) : below(4));  // small counts and lengths too
    for (Font* font :
         {static_cast<Font*>(&blf), static_cast<Font*>(&bmf), static_cast<Font*>(&dpf)}) {
      fonts_test::InstallGlyphs(*font, glyphs);
      for (int c = 0; c < 256; ++c) {
        font->glyphOffsets[c] =
            below(8) == 0 ? uint32_t(random()) : below(uint32_t(glyphs.size() + 8));
        font->charWidths[c] = uint16_t(below(8) == 0 ? random() : below(40));
        font->charHeights[c] = uint16_t(below(8) == 0 ? random() : below(40));
      }
    }
    dpf.cellHeight = uint8_t(random());
    for (int c = 0; c < 256; ++c) {
      const uint8_t code = uint8_t(c);
      const int16_t x = int16_t(int(below(60)) - 30), y = int16_t(int(below(40)) - 20);
      ASSERT_NO_THROW(blf.DrawText(x, y, ByteString(&code, 1)));
      ASSERT_NO_THROW(bmf.DrawText(x, y, ByteString(&code, 1)));
      ASSERT_NO_THROW(dpf.DrawText(x, y, ByteString(&code, 1)));
    }
    EXPECT_TRUE(g.GuardsIntact());
    blf.Destroy();
    bmf.Destroy();
    dpf.Destroy();
  }
}

}  // namespace
}  // namespace glyf
