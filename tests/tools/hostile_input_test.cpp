// The font tool against inputs and outputs that are not what they seem: FIFOs, devices,
// folders and links as inputs are refused before any byte is read; a font inside a large
// sparse file costs no more than the font; outputs that are FIFOs, folders or links to
// them are refused and left as they were, a link to a regular file is written through; a
// write the system refuses names its cause; a TrueType file cut short says so.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "support/sanitized_build.h"
#include "tool_support.h"

namespace glyffont {
namespace {

namespace fs = std::filesystem;

const std::string kRunFont = std::string(GLYF_RUN_DIR) + "/WC2.BLF";

bool OneLine(const std::string& s) {
  return !s.empty() && s.find('\n') == s.size() - 1;
}

bool IsFifo(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

// Each refused input: one line naming what it is, exit 1, nothing written, and no wait
// (a read of the FIFO would block until the timeout, exit 124).
TEST(HostileInput, InputsThatAreNotRegularFilesAreRefusedBeforeAnyRead) {
  test::ScratchFolder folder;
  const std::string fifo = folder.Path("font.fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  fs::create_directory(folder.Path("folder"));
  fs::create_symlink("/dev/zero", folder.Path("zero.blf"));
  const std::string png = folder.Path("x.png");
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"info", "/dev/zero", "--format", "blf"}, "/dev/zero is a device, not a regular file"},
      {{"info", "/dev/urandom", "--format", "bmf"}, "/dev/urandom is a device, not a regular file"},
      {{"info", folder.Path("folder"), "--format", "blf"},
       "folder is a folder, not a regular file"},
      {{"info", fifo}, "font.fifo is a FIFO, not a regular file"},
      {{"grid", fifo, "--format", "dpf", "-o", png}, "font.fifo is a FIFO, not a regular file"},
      {{"render", folder.Path("zero.blf"), "--text", "a", "-o", png},
       "zero.blf is a device, not a regular file"},
      {{"grid", kRunFont, "--palette", fifo, "-o", png},
       "palette: " + fifo + " is a FIFO, not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    const test::RunResult r = test::RunGlyffont(c.args, "timeout 20");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(OneLine(r.err)) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(fs::exists(png));
  }
  EXPECT_TRUE(IsFifo(fifo));
}

// A link to a font file is read as the font; a record inside a 3 GB sparse file is read
// alone, under an address-space limit far below the file's size.
TEST(HostileInput, OnlyTheRecordIsRead) {
  test::ScratchFolder folder;
  fs::create_symlink(kRunFont, folder.Path("link.blf"));
  test::RunResult r = test::RunGlyffont({"info", folder.Path("link.blf")});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("problems: none"), std::string::npos) << r.out;

  if (glyf::test::kSanitizedBuild) GTEST_SKIP() << "the sanitizers cannot run under ulimit -v";
  const std::string big = folder.Path("big.blf");
  constexpr uint64_t kAt = 1ull << 30;
  {
    const std::vector<uint8_t> font = test::ReadBytes(kRunFont);
    std::ofstream out(big, std::ios::binary);
    out.seekp(std::streamoff(kAt));
    out.write(reinterpret_cast<const char*>(font.data()), std::streamsize(font.size()));
  }
  fs::resize_file(big, 3ull << 30);
  const std::string at = std::to_string(kAt);
  r = test::RunGlyffont({"info", big, "--at", at}, "ulimit -v 400000;");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("problems: none"), std::string::npos) << r.out;
  r = test::RunGlyffont({"grid", big, "--at", at, "-o", folder.Path("grid.png")},
                        "ulimit -v 400000;");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(fs::is_regular_file(folder.Path("grid.png")));
}

// A record claiming 500 MB of glyph data: info names the claim the library cannot load,
// and a picture of it warns of the problems and ends with the failed load, exit 1.
TEST(HostileInput, AClaimBeyondTheMemoryIsAProblemNotACrash) {
  test::ScratchFolder folder;
  std::vector<uint8_t> record = test::ReadBytes(kRunFont);
  record.resize(2067);
  const uint32_t claim = 500000000;
  for (int i = 0; i < 4; ++i)
    record[2063 + i] = uint8_t(claim >> (8 * i));
  const std::string file = folder.Path("claim.blf");
  test::WriteBytes(file, record);
  test::RunResult r = test::RunGlyffont({"info", file});
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_NE(r.out.find("problem: glyph data of 500000000 bytes is more than the emulated PC's "
                       "64 MiB of memory"),
            std::string::npos)
      << r.out;
  r = test::RunGlyffont({"grid", file, "-o", folder.Path("x.png")});
  EXPECT_EQ(r.exitCode, 1);
  const std::string last = "glyffont: the library cannot load " + file + " as a BLF font";
  EXPECT_NE(r.err.find("\n" + last), std::string::npos) << r.err;
  EXPECT_EQ(folder.Files(), std::vector<std::string>{"claim.blf"});
}

// Outputs that are not regular files are refused and stay as they were; nothing is left
// beside them.
TEST(HostileOutput, FifosFoldersAndLinksToThemAreRefused) {
  test::ScratchFolder folder;
  const std::string fifo = folder.Path("out.fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  fs::create_directory(folder.Path("out.blf"));
  fs::create_symlink("missing.blf", folder.Path("dangling.blf"));
  fs::create_symlink("out.fifo", folder.Path("fifo-link.blf"));
  const std::vector<std::string> before = folder.Files();
  struct Case {
    std::string output;
    std::string message;
  } cases[] = {
      {fifo, "it is a FIFO"},
      {folder.Path("out.blf"), "it is a folder"},
      {folder.Path("dangling.blf"), "it is a link to nothing"},
      {folder.Path("fifo-link.blf"), "it is a link to a FIFO"},
  };
  for (const Case& c : cases) {
    for (const char* command : {"build", "grid"}) {
      SCOPED_TRACE(c.output + " by " + command);
      const std::vector<std::string> args =
          std::string(command) == "build"
              ? std::vector<std::string>{"build",    GLYF_FONT_SANS, "--size", "12",
                                         "--format", "blf",          "-o",     c.output}
              : std::vector<std::string>{"grid", kRunFont, "-o", c.output};
      const test::RunResult r = test::RunGlyffont(args, "timeout 60");
      EXPECT_EQ(r.exitCode, 1);
      EXPECT_TRUE(OneLine(r.err)) << r.err;
      EXPECT_NE(r.err.find("cannot write " + c.output + ": " + c.message), std::string::npos)
          << r.err;
      EXPECT_EQ(folder.Files(), before);
    }
  }
  EXPECT_TRUE(IsFifo(fifo));
  EXPECT_TRUE(fs::is_directory(folder.Path("out.blf")));
  EXPECT_TRUE(fs::is_empty(folder.Path("out.blf")));
  EXPECT_TRUE(fs::is_symlink(folder.Path("dangling.blf")));
}

// A link to a regular file is written through: the file it names gets the font, the link
// stays a link, and the temporary was made beside the target (in its folder).
TEST(HostileOutput, ALinkToAFileIsWrittenThrough) {
  test::ScratchFolder folder;
  fs::create_directory(folder.Path("fonts"));
  test::WriteBytes(folder.Path("fonts/real.blf"), {'o', 'l', 'd'});
  fs::create_symlink("fonts/real.blf", folder.Path("link.blf"));
  const test::RunResult r = test::RunGlyffont(
      {"build", GLYF_FONT_SANS, "--size", "12", "-o", folder.Path("link.blf"), "--quiet"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(fs::is_symlink(folder.Path("link.blf")));
  EXPECT_EQ(fs::read_symlink(folder.Path("link.blf")), "fonts/real.blf");
  EXPECT_GT(fs::file_size(folder.Path("fonts/real.blf")), 2067u);
  EXPECT_EQ(folder.Files(), (std::vector<std::string>{"fonts", "link.blf"}));
  const test::RunResult info = test::RunGlyffont({"info", folder.Path("fonts/real.blf")});
  EXPECT_EQ(info.exitCode, 0) << info.out;
}

// A file-size limit stands in for a full disk: the record or picture is written short, and
// the one line gives the system's cause (not "does not read back the same", no libpng line).
TEST(HostileOutput, AWriteTheSystemRefusesNamesItsCause) {
  test::ScratchFolder folder;
  for (const char* format : {"blf", "bmf", "dpf", "png"}) {
    SCOPED_TRACE(format);
    const std::string out = folder.Path(std::string("OUT.") + format);
    const std::vector<std::string> args =
        std::string(format) == "png"
            ? std::vector<std::string>{"grid", kRunFont, "--scale", "4", "-o", out}
            : std::vector<std::string>{"build", GLYF_FONT_SANS, "--size", "16", "-o",
                                       out,     "--quiet"};
    const test::RunResult r = test::RunGlyffont(args, "ulimit -f 8; trap '' XFSZ;");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(OneLine(r.err)) << r.err;
    EXPECT_NE(r.err.find("cannot write " + out + ": File too large"), std::string::npos) << r.err;
    EXPECT_TRUE(folder.Files().empty());
  }
}

// TrueType files cut short: in half, by their last 1000 bytes (inside the last table,
// which FreeType does not notice), and to their table directory alone.
TEST(HostileInput, ATrueTypeFileCutShortSaysSo) {
  test::ScratchFolder folder;
  const std::vector<uint8_t> whole = test::ReadBytes(GLYF_FONT_SANS);
  for (size_t keep : {whole.size() / 2, whole.size() - 1000, size_t(12 + 16 * 5)}) {
    SCOPED_TRACE(keep);
    const std::string cut = folder.Path("cut.ttf");
    test::WriteBytes(cut, std::vector<uint8_t>(whole.begin(), whole.begin() + long(keep)));
    for (const char* command : {"build", "source"}) {
      const test::RunResult r =
          std::string(command) == "build"
              ? test::RunGlyffont({"build", cut, "--size", "16", "-o", folder.Path("X.BLF")})
              : test::RunGlyffont({"source", cut, "--size", "16"});
      EXPECT_EQ(r.exitCode, 1) << command;
      EXPECT_TRUE(OneLine(r.err)) << r.err;
      EXPECT_NE(r.err.find("source font " + cut + " is cut short: "), std::string::npos) << r.err;
    }
    EXPECT_EQ(folder.Files(), std::vector<std::string>{"cut.ttf"});
  }
}

}  // namespace
}  // namespace glyffont
