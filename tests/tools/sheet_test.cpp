// PNG glyph sheets: read through the pictures layer (palette and grey PNGs), ink where a
// pixel differs from the top-left one; a sheet exported from a DPF builds the same DPF.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/machine_test.h"
#include "support/png_image.h"
#include "tool_support.h"
#include "tools/glyffont/cell_source.h"

namespace glyffont {
namespace {

// A 2 x 2 sheet of cells of 3 x 2: the pixel values row by row, with 'b' for the
// background, '1' and '2' for two inks.
const char* const kSheet[] = {
    "b1bbbb",  // cell 0: one pixel; cell 1: blank
    "bbb2b1",  //         cell 1: two pixels of different inks
    "111b2b",  // cell 2: a full row; cell 3: one pixel
    "bbbbbb",
};

class SheetSource : public glyf::test::MachineTest {};

// Each case draws kSheet with other pixel values, loads it as four cells and compares every pixel
// with the letters, so the result must not depend on which values stand for background and ink.
TEST_F(SheetSource, InkIsWhatDiffersFromTheTopLeftPixel) {
  test::ScratchFolder folder;
  struct Case {
    const char* name;
    bool grey;
    uint8_t background, ink1, ink2;
  };
  // The second case has an ink of 0 on a background of 7, and the third a background of 255:
  // neither a zero test nor a brightness test would find the ink in all three.
  const std::vector<Case> cases = {
      {"palette on 0", false, 0, 15, 3},
      {"palette on 7", false, 7, 0, 200},
      {"grey on white", true, 255, 0, 128},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.Path("sheet.png");
    if (c.grey) {
      // Debian's Pillow writes a grey PNG (the pictures layer reads it as indices).
      std::string rows;
      for (const char* r : kSheet) {
        for (const char* p = r; *p; ++p)
          rows += std::to_string(*p == 'b' ? c.background : *p == '1' ? c.ink1 : c.ink2) + ",";
      }
      const std::string command =
          "/usr/bin/python3 -c \"from PIL import Image; im = "
          "Image.new('L', (6, 4)); im.putdata([" +
          rows + "]); im.save('" + path + "')\"";
      ASSERT_EQ(std::system(command.c_str()), 0) << "Debian's python3-pil is needed";
    } else {
      glyf::test::IndexedImage image;
      image.width = 6;
      image.height = 4;
      for (const char* r : kSheet) {
        for (const char* p = r; *p; ++p)
          image.pixels.push_back(*p == 'b' ? c.background : *p == '1' ? c.ink1 : c.ink2);
      }
      ASSERT_TRUE(glyf::test::WriteIndexedPng(path, image));
    }
    CellSourceOptions options;
    // 6 x 4 pixels in 2 columns and 2 rows give the cells of 3 x 2 expected below.
    options.sheetColumns = 2;
    options.sheetRows = 2;
    ASSERT_TRUE(IsCellSource(path, options));
    CellFont font;
    std::string error;
    ASSERT_TRUE(LoadCellFont(path, options, Charset::Cp437, font, error)) << error;
    EXPECT_EQ(font.source.kind, "sheet");
    EXPECT_EQ(font.source.width, 3);
    EXPECT_EQ(font.source.height, 2);
    // This one must stop the test, since the loops below index four glyphs.
    ASSERT_EQ(font.source.glyphs.size(), 4u);
    EXPECT_EQ(font.placed, 4);
    for (int g = 0; g < 4; ++g) {
      for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
          // Cells are numbered along the rows of the sheet. Cell 3 starts at row (3 / 2) * 2 = 2
          // and column (3 % 2) * 3 = 3, so its pixel (1, 0) is the '2' in "111b2b". Both inks must
          // come out as 255.
          const bool ink = kSheet[(g / 2) * 2 + y][(g % 2) * 3 + x] != 'b';
          EXPECT_EQ(font.source.glyphs[size_t(g)].At(x, y), ink ? 255 : 0)
              << "glyph " << g << " at " << x << "," << y;
        }
      }
    }
  }
}

TEST_F(SheetSource, SheetsThatCannotBeCellsAreRefusedWithOneLine) {
  test::ScratchFolder folder;
  glyf::test::IndexedImage wide;
  wide.width = 512;
  wide.height = 2;
  wide.pixels.assign(size_t(wide.width) * 2, 0);
  ASSERT_TRUE(glyf::test::WriteIndexedPng(folder.Path("wide.png"), wide));
  // The name ends in .png but the bytes are plain text, so the refusal has to come from reading
  // the content.
  test::WriteBytes(folder.Path("text.png"), std::vector<uint8_t>(100, 'x'));
  struct Case {
    const char* name;
    std::string file;
    int columns, rows;
    const char* message;
  };
  // 512 / 3 leaves 2 over, so the first case fails on the division. One column divides evenly, and
  // the second case fails on the size of the cell instead. Nothing writes none.png.
  const std::vector<Case> cases = {
      {"does not divide", "wide.png", 3, 1, "of 512 x 2 pixels does not divide into 3 x 1"},
      {"cells too wide", "wide.png", 1, 1, "cells of 512 x 2 pixels"},
      {"not a picture", "text.png", 1, 1, "cannot read the sheet"},
      {"missing", "none.png", 1, 1, "cannot read the sheet"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CellSourceOptions options;
    options.sheetColumns = c.columns;
    options.sheetRows = c.rows;
    CellFont font;
    std::string error;
    EXPECT_FALSE(LoadCellFont(folder.Path(c.file), options, Charset::Cp437, font, error));
    // The fragment may stand anywhere in the message, which leaves room for other words around it.
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

TEST(SheetRoundTrip, ASheetExportedFromADpfBuildsTheSameDpf) {
  test::ScratchFolder folder;
  // This font has to be built before the loop, which takes it as its third input.
  ASSERT_EQ(test::RunGlyffont({"build", "/usr/share/consolefonts/Uni2-Terminus32x16.psf.gz", "-o",
                               folder.Path("T32.DPF")})
                .exitCode,
            0);
  // sheet.png and BACK.DPF are overwritten on each pass. The exit codes are asserted so that a
  // failed step can't leave the files of the font before to be compared.
  for (const std::string& font :
       {std::string(GLYF_RUN_DIR) + "/COURIER.DPF", std::string(GLYF_RUN_DIR) + "/ROM8X8.DPF",
        folder.Path("T32.DPF")}) {
    SCOPED_TRACE(font);
    test::RunResult r = test::RunGlyffont({"export", font, folder.Path("sheet.png")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // 16 columns by 16 rows make 256 cells; the cell size is not given and has to follow from the
    // size of the picture.
    r = test::RunGlyffont(
        {"build", folder.Path("sheet.png"), "--sheet", "16x16", "-o", folder.Path("BACK.DPF")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Whole files are compared, so anything stored beside the glyph pixels has to survive the trip
    // through the sheet as well.
    EXPECT_EQ(test::ReadBytes(folder.Path("BACK.DPF")), test::ReadBytes(font));
  }
}

}  // namespace
}  // namespace glyffont
