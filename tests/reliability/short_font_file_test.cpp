// Font files cut short at every field: a header cut short is a fatal input/output error
// (one line, the file's name, the runtime's exit code); tables cut short are accepted and
// the load then fails on the missing glyph data; glyph data cut short fails the load. No
// cut crashes, reads outside the file's bytes or the glyph block, draws outside the
// surface, or keeps a block once the font is destroyed.
#include <gtest/gtest.h>

#include <memory>

#include <glyf/fonts/blf_font.h>
#include <glyf/fonts/bmf_font.h>
#include <glyf/fonts/dpf_font.h>
#include <glyf/platform/files.h>
#include "reliability/reliability_support.h"
#include "support/surface_support.h"

namespace glyf::reliability {
namespace {

enum class Format { Blf, Bmf, Dpf };

struct FormatCase {
  const char* name;
  Format format;
  Bytes file;
  size_t header;  // bytes of the fixed-size header
  // Cut points inside the tables, each field's first, middle and last byte.
  std::vector<size_t> cuts;
};

std::unique_ptr<Font> MakeFont(Format f, Screen& s) {
  switch (f) {
    case Format::Blf:
      return std::make_unique<BlfFont>(s);
    case Format::Bmf:
      return std::make_unique<BmfFont>(s);
    default:
      return std::make_unique<DpfFont>(s);
  }
}

std::vector<FormatCase> Formats() {
  const std::vector<size_t> recordCuts = {
      15,   16,   271,  526,   // the widths
      527,  528,  783,  1038,  // the heights
      1039, 1040, 1551, 2062,  // the offsets
      2063, 2064, 2066,        // the glyph data size
      2067, 2068, 2090,        // the glyph data
  };
  return {
      {"BLF", Format::Blf, FontRecord(true, 6, 5, 0), 15, recordCuts},
      {"BMF", Format::Bmf, FontRecord(false, 6, 5, 0), 15, recordCuts},
      {"DPF", Format::Dpf, DpfFile(9, 7, 96, 32), 16, {16, 17, 100, 1000}},
  };
}

// Every cut from the end of the header to one byte short of the whole file fails the load,
// whatever font the object held before; the whole file loads.
TEST(ShortFontFileTest, ShortTablesAreAcceptedAndShortGlyphDataFails) {
  for (const FormatCase& f : Formats()) {
    std::vector<size_t> cuts = f.cuts;
    cuts.push_back(f.file.size() - 1);
    for (bool loadedBefore : {false, true}) {
      for (size_t cut : cuts) {
        ASSERT_LT(cut, f.file.size());
        SCOPED_TRACE(std::string(f.name) + " cut at " + std::to_string(cut) +
                     (loadedBefore ? ", over a loaded font" : ""));
        machine::Pc& pc = MachineWithCard("s3");
        test::GuardedSurface g(40, 24);
        TempFolder folder;
        const std::string whole = folder.Write("whole", f.file);
        const std::string shortFile =
            folder.Write("short", Bytes(f.file.begin(), f.file.begin() + long(cut)));
        const Resources before = Count(pc);
        std::unique_ptr<Font> font = MakeFont(f.format, g.view());
        if (loadedBefore) {
          ASSERT_TRUE(font->Load(whole));
        }

        bool loaded = true;
        ASSERT_NO_THROW(loaded = font->Load(shortFile));
        EXPECT_FALSE(loaded);
        // What a failed load leaves may be drawn without harm.
        ASSERT_NO_THROW(font->DrawText(-3, -2, "AAAA"));
        ASSERT_NO_THROW(font->DrawJustified(1, 1, "A"));
        EXPECT_TRUE(g.GuardsIntact());
        font->Destroy();
        EXPECT_EQ(Count(pc), before);

        std::unique_ptr<Font> again = MakeFont(f.format, g.view());
        EXPECT_TRUE(again->Load(whole)) << "the whole file loads";
        again->Destroy();
      }
    }
  }
}

using ShortFontFileDeathTest = ::testing::Test;

// A header cut anywhere, down to an empty file, ends the program with the input/output
// error report naming the file.
TEST(ShortFontFileDeathTest, AShortHeaderIsAFatalInputOutputError) {
  for (const FormatCase& f : Formats()) {
    for (size_t cut : {size_t(0), size_t(1), f.header / 2, f.header - 1}) {
      SCOPED_TRACE(std::string(f.name) + " header cut at " + std::to_string(cut));
      MachineWithCard("s3");
      test::GuardedSurface g(40, 24);
      TempFolder folder;
      const std::string file =
          folder.Write("cut-header", Bytes(f.file.begin(), f.file.begin() + long(cut)));
      std::unique_ptr<Font> font = MakeFont(f.format, g.view());
      EXPECT_EXIT(font->Load(file), testing::ExitedWithCode(kIoErrorExitCode),
                  "input/output error.*cut-header");
      font->Destroy();
    }
  }
}

}  // namespace
}  // namespace glyf::reliability
