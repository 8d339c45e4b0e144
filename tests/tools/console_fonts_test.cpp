// The console fonts of console-setup-linux, as installed: every one builds a DPF whose cells
// are the font's own, placed at their code page 437 codes, and covers printable ASCII.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <glyf/fonts/dpf_font.h>
#include <glyf/platform/runtime.h>
#include "support/machine_test.h"
#include "tool_support.h"
#include "tools/glyffont/cell_build.h"
#include "tools/glyffont/cell_source.h"
#include "tools/glyffont/font_image.h"
#include "tools/glyffont/font_save.h"

namespace glyffont {
namespace {

constexpr char kConsoleFonts[] = "/usr/share/consolefonts";

// Fonts of the package whose DPF lacks some printable ASCII, with the first code it lacks
// (none in console-setup-linux 1.221: every font, Ethiopic and Thai too, carries ASCII).
const std::map<std::string, int> kWithoutFullAscii = {};

std::vector<std::string> InstalledConsoleFonts() {
  std::vector<std::string> paths;
  std::error_code ignored;
  for (const auto& e : std::filesystem::directory_iterator(kConsoleFonts, ignored)) {
    const std::string name = e.path().filename().string();
    if (name.size() > 7 && name.compare(name.size() - 7, 7, ".psf.gz") == 0)
      paths.push_back(e.path().string());
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

class ConsoleFonts : public glyf::test::MachineTest {};

TEST_F(ConsoleFonts, EveryInstalledFontBuildsADpfOfItsOwnCells) {
  const std::vector<std::string> paths = InstalledConsoleFonts();
  ASSERT_GE(paths.size(), 400u) << "console-setup-linux is not installed (scripts/bootstrap)";
  test::ScratchFolder folder;
  std::map<std::string, int> kinds;
  int narrowest = 255, widest = 0, lowest = 255, tallest = 0;
  std::map<std::string, int> withoutAscii;
  for (const std::string& path : paths) {
    const std::string name = std::filesystem::path(path).filename().string();
    SCOPED_TRACE(name);
    CellFont cells;
    std::string error;
    ASSERT_TRUE(IsCellSource(path, {}));
    ASSERT_TRUE(LoadCellFont(path, {}, Charset::Cp437, cells, error)) << error;
    const CellGlyphs& s = cells.source;
    ++kinds[s.kind];
    narrowest = std::min(narrowest, s.width);
    widest = std::max(widest, s.width);
    lowest = std::min(lowest, s.height);
    tallest = std::max(tallest, s.height);
    BuildOptions o;
    o.format = FontFormat::Dpf;
    BuiltFont font;
    FontImage image;
    const std::string out = folder.Path("font.dpf");
    ASSERT_TRUE(BuildFromCells(cells, o, font, error) && MakeFontImage(font, image, error) &&
                SaveFontImage(image, out, error))
        << error;
    glyf::Screen screen;
    glyf::DpfFont dpf(screen);
    ASSERT_TRUE(dpf.LoadAt(glyf::ByteString(out), 0));
    EXPECT_EQ(dpf.cellWidth, s.width);
    EXPECT_EQ(dpf.cellHeight, s.height);
    EXPECT_EQ(dpf.glyphCount, 256);
    // Each code's cell holds exactly the pixels of the glyph placed there.
    const uint8_t* data = glyf::ReadBytes(dpf.glyphBlock, 0, dpf.glyphDataSize);
    for (int code = 0; code < 256; ++code) {
      const int g = cells.glyphAt[code];
      const Bitmap cell = UnpackCell(data + dpf.glyphOffsets[code], s.width, s.height);
      const Bitmap want = g >= 0 ? s.glyphs[size_t(g)] : Bitmap(s.width, s.height);
      if (cell.pixels != want.pixels) {
        ADD_FAILURE() << "code " << code << " does not hold glyph " << g;
        break;
      }
    }
    dpf.Destroy();
    for (int code = 0x21; code < 0x7F; ++code) {
      if (cells.glyphAt[code] < 0) {
        withoutAscii[name] = code;
        break;
      }
    }
  }
  EXPECT_EQ(withoutAscii, kWithoutFullAscii);
  EXPECT_EQ(kinds["PSF1"] + kinds["PSF2"], int(paths.size()));
  EXPECT_EQ(narrowest, 6);
  EXPECT_EQ(widest, 16);
  EXPECT_EQ(lowest, 8);
  EXPECT_EQ(tallest, 32);
}

}  // namespace
}  // namespace glyffont
