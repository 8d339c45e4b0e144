// glyfdem5: the 256 codes of a DPF and a BLF font in 16 x 16 grids with their two
// different row formulas, then one line in both fonts.
#include <gtest/gtest.h>

#include <glyf/fonts/blf_font.h>
#include <glyf/fonts/dpf_font.h>
#include "demo_expectations.h"
#include "demo_runner.h"
#include "support/machine_test.h"

namespace glyf::test {
namespace {

class TwoFontDemoTest : public MachineTest {};

TEST_F(TwoFontDemoTest, GridsSitOnTheirOwnRowsInTheirOwnColours) {
  DemoRun run = RunDemo("glyfdem5");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.frames.size(), 1u) << run.err;
  const IndexedImage& frame = run.frames[0];
  ASSERT_EQ(frame.width, 640);

  Screen expected;
  MakeSurface(expected, 640, 480);
  DpfFont dpf(expected);
  BlfFont blf(expected);
  ASSERT_TRUE(blf.Load((RunFolder() + "/WC2.BLF").c_str()));
  ASSERT_TRUE(dpf.Load((RunFolder() + "/COURIER.DPF").c_str()));
  const int h = dpf.TextHeight("M"), w = dpf.cellWidth;
  // The DPF rows are h + 2 apart from row 0, drawn in index 15 (codes 16 x i and up).
  for (int i = 2; i < 16; ++i) {
    SCOPED_TRACE(i);
    Box row{0, (h + 2) * i, 16 * w, h};
    EXPECT_GT(InkInside(frame, row), 0);
    EXPECT_TRUE(InkColoursWithin(frame, row, 15, 15));
    EXPECT_EQ(InkInside(frame, Box{0, (h + 2) * i + h, 16 * w, 2}), 0);  // the 2-row gap
  }
  // The maker's line in index 12 at (0, 300).
  EXPECT_TRUE(InkColoursWithin(frame, Box{0, 300, 300, h}, 12, 12));
  EXPECT_GT(InkInside(frame, Box{0, 300, 300, h}), 0);

  dpf.SetColor(15);
  uint8_t codes[16];
  uint8_t next = 0;
  std::vector<PlacedLine> lines;
  for (int16_t i = 0; i < 16; ++i) {
    for (uint8_t& c : codes)
      c = next++;
    const ByteString row(codes, 16);
    const int dpfY = (h + 2) * i, blfY = blf.TextHeight("M") * i + 2;
    dpf.DrawText(0, int16_t(dpfY), row);
    blf.DrawText(300, int16_t(blfY), row);
    lines.push_back({"DPF row " + std::to_string(i), TextBox(dpf, 0, dpfY, row)});
    lines.push_back({"BLF row " + std::to_string(i), TextBox(blf, 300, blfY, row)});
  }
  dpf.SetColor(12);
  const char* line = "glyf project: see README.md";
  const int blfLineY = 300 + 2 + dpf.TextHeight("@");
  dpf.DrawText(0, 300, line);
  blf.DrawText(0, int16_t(blfLineY), line);
  std::string first;
  EXPECT_EQ(Differences(frame, expected, "glyfdem5", &first), 0) << first;

  EXPECT_LE(std::string(line).size(), 30u);
  lines.push_back({"DPF maker line", TextBox(dpf, 0, 300, line)});
  lines.push_back({"BLF maker line", TextBox(blf, 0, blfLineY, line)});
  ExpectLinesApart(lines, 640, 480);
}

}  // namespace
}  // namespace glyf::test
