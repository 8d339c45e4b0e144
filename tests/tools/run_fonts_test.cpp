// The seven font files the build makes into the run folder: each loads with the library,
// covers the 255 non-NUL codes of the PC set, has the cell the demos lay out by, and holds
// no fault the tool's inspection can find.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <glyf/fonts/blf_font.h>
#include <glyf/fonts/bmf_font.h>
#include <glyf/fonts/dpf_font.h>
#include "support/machine_test.h"
#include "support/surface_support.h"
#include "tools/glyffont/font_check.h"

namespace glyffont {
namespace {

struct RunFont {
  const char* file;
  FontFormat format;
  int height;           // TextHeight of "M"
  int cellWidth;        // DPF cell width, else 0
  const char* colours;  // the pixel values the glyphs use, as info lists them
};

void PrintTo(const RunFont& f, std::ostream* os) {
  *os << f.file;
}

class RunFontTest : public glyf::test::MachineTest,
                    public ::testing::WithParamInterface<RunFont> {};

TEST_P(RunFontTest, LoadsWithTheLibraryAndCoversThePcSet) {
  const RunFont& f = GetParam();
  const std::string path = std::string(GLYF_RUN_DIR) + "/" + f.file;
  auto screen = glyf::test::MakeSurface(64, 64);
  std::unique_ptr<glyf::Font> font;
  if (f.format == FontFormat::Blf) font = std::make_unique<glyf::BlfFont>(*screen);
  if (f.format == FontFormat::Bmf) font = std::make_unique<glyf::BmfFont>(*screen);
  if (f.format == FontFormat::Dpf) font = std::make_unique<glyf::DpfFont>(*screen);
  ASSERT_TRUE(font->Load(glyf::ByteString(path))) << path;
  for (int code = 1; code < 256; ++code)
    EXPECT_NE(font->charWidths[code], 0) << code;
  EXPECT_EQ(font->TextHeight("M"), f.height);
  EXPECT_EQ(font->TextHeight("|"), f.height);
  if (f.format == FontFormat::Dpf) {
    auto* dpf = static_cast<glyf::DpfFont*>(font.get());
    EXPECT_EQ(dpf->cellWidth, f.cellWidth);
    EXPECT_EQ(dpf->glyphCount, 256);
  }
  // Something of "M" is drawn, inside its cell.
  screen->Clear(0);
  font->DrawText(0, 0, "M");
  int inked = 0;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      if (glyf::test::PixelAt(*screen, x, y) == 0) continue;
      ++inked;
      EXPECT_LT(y, f.height);
      EXPECT_LT(x, font->charWidths[uint8_t('M')] + 1);
    }
  }
  EXPECT_GT(inked, 8);
  font->Destroy();

  FontReport report;
  std::string error;
  ASSERT_TRUE(CheckFontFile(path, f.format, 0, report, error)) << error;
  EXPECT_TRUE(report.problems.empty()) << report.problems.front();
  if (f.colours) {
    bool listed = false;
    for (const std::string& line : report.lines)
      listed |= line == std::string("colours: ") + f.colours;
    EXPECT_TRUE(listed);
  }
}

INSTANTIATE_TEST_SUITE_P(SevenFiles, RunFontTest,
                         ::testing::Values(RunFont{"WC2.BLF", FontFormat::Blf, 19, 0,
                                                   "253 254 255"},
                                           RunFont{"COURIER.DPF", FontFormat::Dpf, 16, 10, nullptr},
                                           RunFont{"ROMAN1.DPF", FontFormat::Dpf, 17, 10, nullptr},
                                           RunFont{"ROM8X8.DPF", FontFormat::Dpf, 8, 8, nullptr},
                                           RunFont{"VORN.BMF", FontFormat::Bmf, 24, 0, "1 2 3"},
                                           RunFont{"VORNMC.BMF", FontFormat::Bmf, 10, 0, "1"},
                                           RunFont{"VORN3D.BMF", FontFormat::Bmf, 20, 0, "1 2 3"}),
                         [](const auto& info) {
                           std::string name = info.param.file;
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
}  // namespace glyffont
