// glyffont build and source with bitmap sources: console fonts and ROM dumps become all
// three formats with their cells taken pixel for pixel; options that shape outlines, and
// damaged sources, give one line and leave nothing behind.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glyf/fonts/blf_font.h>
#include <glyf/fonts/bmf_font.h>
#include <glyf/fonts/dpf_font.h>
#include "support/machine_test.h"
#include "support/surface_support.h"
#include "tool_support.h"

namespace glyffont {
namespace {

// A ROM dump of 256 glyphs of 8 x 8 in which code c's row r is the byte c ^ (r * 17).
std::vector<uint8_t> Rom8x8() {
  // The bytes run glyph after glyph, top row first, 2048 in all, which is how a raw ROM dump is
  // read back. Code 41h has 41h in row 0 and 41h ^ 11h = 50h in row 1. The eight row masks differ,
  // so swapped rows or shifted codes show up as wrong pixels.
  std::vector<uint8_t> rom;
  for (int c = 0; c < 256; ++c)
    for (int r = 0; r < 8; ++r)
      rom.push_back(uint8_t(c ^ (r * 17)));
  return rom;
}

// A fixture of its own, because GoogleTest refuses TEST and TEST_F in one suite; the tests that
// only run the tool are in CellBuildCommandLine.
class CellBuild : public glyf::test::MachineTest {};

TEST_F(CellBuild, ARomDumpBecomesEachFormatPixelForPixel) {
  test::ScratchFolder folder;
  test::WriteBytes(folder.Path("vga.rom"), Rom8x8());
  struct Case {
    const char* file;
    std::vector<std::string> extra;
    // This value also selects the font class below, so it must differ between cases, and a new
    // value needs its own line there or font stays null.
    uint8_t ink;  // the value drawn where the ROM has a set bit
  };
  const std::vector<Case> cases = {
      {"R.DPF", {}, 1},
      {"R.BLF", {"--levels", "200,201"}, 201},
      {"R.BMF", {"--colour", "7"}, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::vector<std::string> args = {"build", folder.Path("vga.rom"), "-o", folder.Path(c.file)};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    test::RunResult r = test::RunGlyffont(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("256 of 256 raw codes, cell 8 x 8 from a ROM source"), std::string::npos)
        << r.out;
    // Declared before font, so it is destroyed after the font that was constructed on it.
    auto screen = glyf::test::MakeSurface(8, 8);
    std::unique_ptr<glyf::Font> font;
    if (c.ink == 1) font = std::make_unique<glyf::DpfFont>(*screen);
    if (c.ink == 201) font = std::make_unique<glyf::BlfFont>(*screen);
    if (c.ink == 7) font = std::make_unique<glyf::BmfFont>(*screen);
    ASSERT_TRUE(font->Load(glyf::ByteString(folder.Path(c.file))));
    for (int code : {1, 0x41, 0xDB, 0xFF}) {
      SCOPED_TRACE(code);
      EXPECT_EQ(font->charWidths[code], 8);
      // Wipes the previous code's glyph; unset pixels are expected to read 0.
      screen->Clear(0);
      const uint8_t byte = uint8_t(code);
      font->DrawText(0, 0, glyf::ByteString(&byte, 1));
      for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
          // The formula of Rom8x8 with the high bit leftmost. For code 41h and y = 1 the byte is
          // 50h, so only x = 1 and x = 3 are set.
          const bool set = ((code ^ (y * 17)) & (0x80 >> x)) != 0;
          ASSERT_EQ(screen->GetPixel(int16_t(x), int16_t(y)), set ? c.ink : 0) << x << "," << y;
        }
      }
    }
    font->Destroy();
  }
}

TEST(CellBuildCommandLine, SourceTellsWhatAConsoleFontHolds) {
  test::RunResult r = test::RunGlyffont({"source", "/usr/share/consolefonts/Lat15-Fixed16.psf.gz"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("kind: PSF1 bitmap cells"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("cell: 8 x 16, 256 glyphs, with a Unicode table"), std::string::npos)
      << r.out;
  // 219 of 255 leaves 36 codes without a glyph; the PSF2 export test relies on the same 219.
  EXPECT_NE(r.out.find("cp437 codes: 219 of 255; missing 01 02"), std::string::npos) << r.out;
}

TEST(CellBuildCommandLine, AWindowsFontIsReadThroughFreeType) {
  test::ScratchFolder folder;
  const std::string fon = "/usr/share/wine/fonts/vgasys.fon";  // fonts-wine
  test::RunResult r = test::RunGlyffont({"build", fon, "--size", "13", "-o", folder.Path("V.DPF")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("DPF, 224 of 255 raw codes, cell 15 x 16"), std::string::npos) << r.out;
}

TEST(CellBuildCommandLine, OutlineOptionsAndDamagedSourcesGiveOneLine) {
  test::ScratchFolder folder;
  test::WriteBytes(folder.Path("vga.rom"), Rom8x8());
  std::vector<uint8_t> psf = {0x36, 0x04, 0x00, 16};
  // The header promises 256 glyphs of 16 bytes, 4100 bytes with the header, but only 4 + 1600 =
  // 1604 are there.
  psf.resize(4 + 100 * 16);
  test::WriteBytes(folder.Path("cut.psf"), psf);
  const std::string rom = folder.Path("vga.rom"), out = folder.Path("OUT.DPF");
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* message;
    int exitCode = 2;  // a command line that cannot be used; 1: a source that cannot be read
  };
  // The 8x14 case has a well-formed option, so it fails only against the file: 2048 bytes do not
  // divide by 14, hence exit code 1.
  const std::vector<Case> cases = {
      {"size of another cell",
       {"build", rom, "--size", "16", "-o", out},
       "--size 16 does not match"},
      {"fallback", {"build", rom, "--fallback", rom, "-o", out}, "--fallback does not apply"},
      {"cell of another size", {"build", rom, "--cell", "9x8", "-o", out}, "--cell 9x8 does not"},
      {"style", {"build", rom, "--style", "bevel", "-o", folder.Path("O.BMF")}, "--style bevel"},
      {"rom cell", {"build", rom, "--rom", "8", "-o", out}, "--rom needs two whole numbers"},
      {"rom of another cell", {"build", rom, "--rom", "8x14", "-o", out}, "not a whole number", 1},
      {"glyphs cut short",
       {"build", folder.Path("cut.psf"), "-o", out},
       "claims 256 glyphs of 8 x 16, more than the file's 1604 bytes hold",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::RunResult r = test::RunGlyffont(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_EQ(r.err.rfind("glyffont: ", 0), 0u) << r.err;
    // The first newline must be the last character. With empty output both sides would be npos, so
    // the prefix check above is what rejects silence.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // The folder is shared by the cases, so a stray output also fails the cases after it.
    EXPECT_EQ(folder.Files(), (std::vector<std::string>{"cut.psf", "vga.rom"}));
  }
}

}  // namespace
}  // namespace glyffont
