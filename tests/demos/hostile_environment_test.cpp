// The demos in a hostile environment: font files claiming more memory than the address
// space holds, scroller texts that are not files, links planted where frames are written,
// and several programs writing frames into one folder at once.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "demo_runner.h"
#include "support/png_image.h"
#include "support/sanitized_build.h"

namespace glyf::test {
namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Puts a BLF record of the fixed 2067 bytes whose glyph data size says `claim` bytes at
// `name`; the file is then grown (sparsely) to `length` bytes when that is larger.
void WriteClaim(const fs::path& name, uint32_t claim, uint64_t length) {
  std::string record(2067, '\0');
  record.replace(0, 5, "BLF\x1A\x08");
  for (int i = 0; i < 4; ++i)
    record[2063 + i] = char(claim >> (8 * i));
  fs::remove(name);
  std::ofstream(name, std::ios::binary) << record;
  if (length > record.size()) fs::resize_file(name, length);
}

// Under ulimit -v 400000 the program meets a font claiming 500 MB: the load fails, the
// program says "Error loading font" and ends with 0, whether the claim passes the end of a
// small file or a 500 MB file holds it on a PC whose memory the host cannot give.
TEST(HostileEnvironment, AHugeGlyphDataClaimUnderAnAddressSpaceLimitFailsTheLoad) {
  if (kSanitizedBuild) GTEST_SKIP() << "the sanitizers cannot run under ulimit -v";
  constexpr uint32_t k500MB = 500000000;
  struct Case {
    const char* name;
    uint64_t length;  // 0: no change to the font
    const char* memory;
    const char* out;
    size_t frames;
  } cases[] = {
      {"the font as built", 0, "64", "", 1},
      {"a 2067-byte file claiming 500 MB", 2067, "64", "Error loading font\n", 0},
      {"a 500 MB file on a PC of 3000 MiB", 2067ull + k500MB, "3000", "Error loading font\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DemoOptions options;
    options.shell = "ulimit -v 400000;";
    options.environment["GLYF_MEMORY"] = c.memory;
    if (c.length) {
      options.prepare = [&](const std::string& folder) {
        WriteClaim(fs::path(folder) / "WC2.BLF", k500MB, c.length);
      };
    }
    const DemoRun run = RunDemo("glyfdem2", options);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.frames.size(), c.frames);
  }
}

// The scrollers' text as a FIFO, a link to /dev/zero or a folder: the input/output error
// report at once (no waiting, no endless line), exit code 2, no frame.
TEST(HostileEnvironment, AScrollerTextThatIsNotAFileGetsTheInputOutputReport) {
  struct Kind {
    const char* name;
    void (*make)(const fs::path& text);
    const char* reason;
  } kinds[] = {
      {"a FIFO", [](const fs::path& t) { ASSERT_EQ(::mkfifo(t.c_str(), 0644), 0); },
       "not a regular file"},
      {"a link to /dev/zero", [](const fs::path& t) { fs::create_symlink("/dev/zero", t); },
       "not a regular file"},
      {"a folder", [](const fs::path& t) { fs::create_directory(t); }, "Is a directory"},
  };
  for (const char* program : {"glyfdem6", "glyfdem7"}) {
    const std::string text = std::string("GLYFDEM") + program[7] + ".cpp";
    for (const Kind& k : kinds) {
      SCOPED_TRACE(std::string(program) + ", " + k.name);
      DemoOptions options = Omitting({text});
      options.shell = "timeout 20 env";  // a wait would end as exit code 124
      options.prepare = [&](const std::string& folder) { k.make(fs::path(folder) / text); };
      const DemoRun run = RunDemo(program, options);
      EXPECT_EQ(run.exitCode, 2);
      EXPECT_EQ(run.err, "input/output error: cannot read text (" + std::string(k.reason) +
                             "): " + text + "\n");
      EXPECT_EQ(run.out, "");
      EXPECT_TRUE(run.frames.empty());
    }
  }
}

// Links planted at a frame's name and at the temporary name earlier versions used: the
// frames are written as files of their own and the links' targets stay as they were.
TEST(HostileEnvironment, LinksPlantedWhereFramesGoLeaveTheirTargetsUntouched) {
  DemoOptions options = Typing("space");
  options.prepare = [](const std::string& folder) {
    const fs::path frames = fs::path(folder) / "frames";
    fs::create_directories(frames);
    for (const char* name : {"target-0", "target-1", "target-2"})
      std::ofstream(fs::path(folder) / name) << "keep " << name;
    fs::create_symlink("../target-0", frames / "glyfdem6-000.png");
    fs::create_symlink("../target-1", frames / "glyfdem6-000.png.part");
    fs::create_symlink("../target-2", frames / "glyfdem6-001.png");
  };
  const DemoRun run = RunDemo("glyfdem6", options);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.frames.size(), 2u);
  const fs::path folder(run.folder);
  for (const char* name : {"target-0", "target-1", "target-2"})
    EXPECT_EQ(Contents(folder / name), std::string("keep ") + name);
  for (const char* frame : {"glyfdem6-000.png", "glyfdem6-001.png"})
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder / "frames" / frame))) << frame;
  EXPECT_TRUE(fs::is_symlink(folder / "frames" / "glyfdem6-000.png.part"));
}

// Rounds of three runs of glyfdem6 at once into one frames folder: every run ends with 0
// and says nothing, every frame is a whole PNG, and no temporary file is left.
TEST(HostileEnvironment, ThreeRunsAtOnceIntoOneFolderNeverCollide) {
  const int rounds = kSanitizedBuild ? 8 : 40;
  const DemoRun first = RunDemo("glyfdem6", Typing("space"));  // a copy of the run folder
  ASSERT_EQ(first.exitCode, 0) << first.err;
  const fs::path folder(first.folder);
  const std::string run = "GLYF_DISPLAY=png GLYF_FRAMES=shared GLYF_KEYS='space*3' '" +
                          std::string(GLYF_BIN_DIR) + "/glyfdem6' > /dev/null 2>> err.txt;" +
                          " echo $? >> codes.txt";
  const std::string command = "cd '" + folder.string() + "' && rm -f err.txt codes.txt && " +
                              "for r in $(seq " + std::to_string(rounds) + "); do " + "(" + run +
                              ") & (" + run + ") & (" + run + ") & wait; done";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(Contents(folder / "err.txt"), "");
  EXPECT_EQ(Contents(folder / "codes.txt"), [&] {
    std::string zeros;
    for (int i = 0; i < 3 * rounds; ++i)
      zeros += "0\n";
    return zeros;
  }());
  std::vector<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(folder / "shared"))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"glyfdem6-000.png", "glyfdem6-001.png",
                                             "glyfdem6-002.png", "glyfdem6-003.png"}));
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    IndexedImage image;
    std::string error;
    EXPECT_TRUE(ReadIndexedPng((folder / "shared" / name).string(), image, &error)) << error;
    EXPECT_EQ(image.width, 800);
    EXPECT_EQ(image.height, 600);
  }
}

}  // namespace
}  // namespace glyf::test
