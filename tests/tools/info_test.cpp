// glyffont info on good and hand-corrupted files: each fault is named on a line of its own,
// with the code it concerns, and the exit code says problems were found.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tool_support.h"

namespace glyffont {
namespace {

// Offsets inside a BLF/BMF record.
constexpr size_t kWidths = 15, kOffsets = 15 + 512 + 512, kDataSize = kOffsets + 1024;
// The header is 15 bytes, the width and height tables 512 each, the offsets 1024 and the data size
// 4. That is 2052 bytes of tables, so the glyph data starts at byte 2067.
constexpr size_t kData = kDataSize + 4;

// Little-endian read. Each byte is widened before its shift, so a top byte of 80h or more does not
// overflow a signed int. The caller must make sure that at + 3 is inside the vector.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
         uint32_t(b[at + 3]) << 24;
}
// Overwrites four existing bytes in place, lowest byte first; it never grows the vector.
void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i)
    b[at + i] = uint8_t(v >> (8 * i));
}

class InfoTest : public ::testing::Test {
 protected:
  // A small font of each format, built by the program itself.
  std::string Build(const std::string& name, std::vector<std::string> extra) {
    // No --format is given here: the extension in name picks the format, which the tests then look
    // for in the output of info.
    std::vector<std::string> args = {"build", GLYF_FONT_SANS,     "--size",
                                     "12",    "--charset",        "ascii",
                                     "-o",    folder_.Path(name), "--quiet"};
    args.insert(args.end(), extra.begin(), extra.end());
    test::RunResult r = test::RunGlyffont(args);
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value. After a failed build the path is still returned and the caller goes on with
    // it.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return folder_.Path(name);
  }
  // GoogleTest makes a new fixture for each test, so files of one test do not show up in another.
  // Within a test, building the same name again replaces the earlier font.
  test::ScratchFolder folder_;
};

TEST_F(InfoTest, SoundFilesShowTheirTablesAndNoProblems) {
  struct Case {
    const char* file;
    std::vector<std::string> extra;
    std::vector<std::string> lines;
  };
  // The ascii charset runs from 20h to 7Eh, which makes 95 codes. The DPF size follows from its
  // cell: 9 pixels need 2 bytes a row, so 256 glyphs x 15 rows x 2 bytes = 7680.
  const std::vector<Case> cases = {
      {"A.BLF",
       {},
       {"format: BLF", "codes covered: 95 (20-7E)", "sprites: 94 parse", "colours: 253 254 255"}},
      {"A.BMF",
       {"--style", "bevel"},
       {"format: BMF", "codes covered: 95 (20-7E)", "colours: 1 2 3"}},
      {"A.DPF",
       {"--cell", "9x15"},
       {"format: DPF", "header: cell 9 x 15, 256 glyphs from code 00", "glyph data: 7680 bytes",
        "codes covered: 95 (20-7E)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    test::RunResult r = test::RunGlyffont({"info", Build(c.file, c.extra)});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    for (const std::string& line : c.lines)
      EXPECT_NE(r.out.find(line), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("problems: none"), std::string::npos) << r.out;
  }
}

TEST_F(InfoTest, NamesEachFaultOfACorruptedFile) {
  struct Case {
    const char* name;
    const char* file;
    // Edits the bytes of a sound font in place; the test writes them back over the file before
    // info sees them.
    std::function<void(std::vector<uint8_t>&)> corrupt;
    std::vector<std::string> problems;
  };
  // Codes in the messages are hexadecimal, so 'A' is reported as 41 and '~' as 7E. Cutting the
  // file to 1000 bytes leaves 1000 - 15 = 985 bytes of tables, and the DPF case keeps its 16-byte
  // header plus 1000 bytes of cells.
  const std::vector<Case> cases = {
      {"offset past the data",
       "A.BLF",
       [](std::vector<uint8_t>& b) { PutU32(b, kOffsets + 4 * 'A', U32(b, kDataSize) + 100); },
       {"problem: code 41: glyph offset"}},
      {"sprite row table cut",
       "A.BLF",
       [](std::vector<uint8_t>& b) {
         // Glyph offsets count from the start of the glyph data, not of the file, hence kData.
         const size_t sprite = kData + U32(b, kOffsets + 4 * 'B');
         b[sprite + 8] = 0xF0;  // first row entry: 0xFFF0 / 2 rows
         b[sprite + 9] = 0xFF;
       },
       {"problem: code 42: sprite does not parse: row table"}},
      {"sprite run of length 0",
       "A.BLF",
       [](std::vector<uint8_t>& b) {
         const size_t sprite = kData + U32(b, kOffsets + 4 * 'C');
         // The first row's data follows the row table directly, so the first 16-bit entry is also
         // the table's length in bytes, and half of it is the number of rows.
         const size_t rows = (b[sprite + 8] | b[sprite + 9] << 8) / 2;
         // The first row with a run: its first run's length becomes 0.
         for (size_t row = 0; row < rows; ++row) {
           // Row entries count from the start of the row table, which is 8 bytes into the sprite.
           const size_t at = sprite + 8 + (b[sprite + 8 + 2 * row] | b[sprite + 9 + 2 * row] << 8);
           // A row that starts with 0 has no runs, so there is no length in it to spoil.
           if (b[at] == 0) continue;
           // The run length is a 16-bit value at bytes 3 and 4 of the row; both must be cleared to
           // make it 0.
           b[at + 3] = 0;
           b[at + 4] = 0;
           break;
         }
       },
       {"problem: code 43: sprite does not parse: row", "has length 0"}},
      {"glyph data cut short",
       "A.BLF",
       [](std::vector<uint8_t>& b) { b.resize(b.size() - 500); },
       {"problem: glyph data cut short"}},
      {"tables cut short",
       "A.BLF",
       [](std::vector<uint8_t>& b) { b.resize(1000); },
       {"problem: tables cut short: 985 of 2052 bytes", "is past the glyph data (0 bytes)"}},
      {"header cut short",
       "A.BLF",
       [](std::vector<uint8_t>& b) { b.resize(9); },
       {"problem: header cut short: 9 of 15 bytes"}},
      {"bitmap passing the end",
       "A.BMF",
       [](std::vector<uint8_t>& b) { b[kWidths + 2 * '~'] = 200; },
       {"problem: code 7E: bitmap of 200 x"}},
      {"cells cut short",
       "A.DPF",
       [](std::vector<uint8_t>& b) { b.resize(16 + 1000); },
       {"problem: glyph data cut short: 1000 of"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case builds its font afresh, so one corruption never carries over into the next. Only
    // DPF is given a cell.
    const std::string path = Build(c.file, std::string(c.file).ends_with("DPF")
                                               ? std::vector<std::string>{"--cell", "9x15"}
                                               : std::vector<std::string>{});
    std::vector<uint8_t> bytes = test::ReadBytes(path);
    c.corrupt(bytes);
    test::WriteBytes(path, bytes);
    test::RunResult r = test::RunGlyffont({"info", path});
    // Exit 3 means the file was read and problems were found; exit 1 is kept for input that info
    // cannot take on at all, as in the next test.
    EXPECT_EQ(r.exitCode, 3) << r.out << r.err;
    for (const std::string& p : c.problems)
      EXPECT_NE(r.out.find(p), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("found"), std::string::npos) << r.out;
  }
}

TEST_F(InfoTest, ReadsARecordAtAPositionAndAsAnotherFormat) {
  const std::vector<uint8_t> font = test::ReadBytes(Build("A.BMF", {}));
  // The record ends exactly at the end of the file, with 123 filler bytes before it.
  std::vector<uint8_t> file(123 + font.size(), 0xEE);
  std::copy(font.begin(), font.end(), file.begin() + 123);
  test::WriteBytes(folder_.Path("PACK.BIN"), file);

  // Without --at the tool looks at byte 0, where it finds only EEh filler and no format it knows.
  test::RunResult unknown = test::RunGlyffont({"info", folder_.Path("PACK.BIN")});
  EXPECT_EQ(unknown.exitCode, 1);
  EXPECT_NE(unknown.err.find("give --format"), std::string::npos) << unknown.err;

  test::RunResult at = test::RunGlyffont({"info", folder_.Path("PACK.BIN"), "--at", "123"});
  EXPECT_EQ(at.exitCode, 0) << at.out;
  EXPECT_NE(at.out.find("record at byte 123"), std::string::npos) << at.out;
  EXPECT_NE(at.out.find("format: BMF"), std::string::npos) << at.out;

  // Read as BLF, the raw bitmaps are not sprites: the tool says so glyph by glyph.
  test::RunResult asBlf =
      test::RunGlyffont({"info", folder_.Path("PACK.BIN"), "--at", "123", "--format", "blf"});
  // The forced format wins over the one the header shows; the mismatch is only a note, and the
  // exit code comes from the sprites that do not parse.
  EXPECT_EQ(asBlf.exitCode, 3);
  EXPECT_NE(asBlf.out.find("note: a BMF header read as BLF"), std::string::npos) << asBlf.out;
  EXPECT_NE(asBlf.out.find("sprite does not parse"), std::string::npos) << asBlf.out;
}

}  // namespace
}  // namespace glyffont
