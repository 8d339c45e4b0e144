// glyfpic transmap and lightmap, run as a program: the maps they write are the library's
// maps of the picture's palette narrowed to 6 bits, chosen among the entries the picture
// holds; wrong command lines and unreadable pictures give one line and their exit codes,
// and no output.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <glyf/colour_maps/build_maps.h>
#include <glyf/images/palette_depth.h>
#include <glyf/images/picture.h>
#include "images/picture_support.h"
#include "support/machine_test.h"
#include "support/surface_support.h"

namespace glyf::test {
namespace {

// An exitCode of -1 means the program did not end by a normal exit; no case expects it, so such a
// run fails its check.
struct ToolRun {
  int exitCode = -1;
  std::string err;
};

// Runs the program through the shell and waits for it. Arguments are put in single quotes without
// escaping, so none may hold a quote itself. Standard error goes to a file in the folder, which
// the next run overwrites, and is read back once the program has ended.
ToolRun Glyfpic(const std::vector<std::string>& arguments, const PictureFolder& folder) {
  std::string command = "GLYF_DISPLAY=none '" + std::string(GLYFPIC_PROGRAM) + "'";
  for (const std::string& a : arguments)
    command += " '" + a + "'";
  const std::string errFile = folder.Path("stderr.txt");
  command += " 2>'" + errFile + "' >/dev/null";
  ToolRun run;
  const int status = std::system(command.c_str());
  // WEXITSTATUS has a meaning only after a normal exit, so other endings are turned into -1.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  const std::vector<uint8_t> err = FileBytesOf(errFile);
  run.err.assign(err.begin(), err.end());
  return run;
}

class ColourMapCommands : public MachineTest {
 protected:
  // A 16 x 8 picture whose palette holds `count` entries of seeded colours.
  std::string MakePicture(const std::string& name, uint16_t count) {
    ScreenPtr s = MakeSurface(16, 8);
    // Entries past count must not keep colours from the case before: a palette of 16 entries
    // follows one of 256.
    palette_ = PicturePalette{};
    palette_.count = count;
    uint32_t seed = 5;
    for (int i = 0; i < count; ++i)
      for (int c = 0; c < 3; ++c) {
        // The unsigned product wraps at 32 bits, so the colours are the same on each run. The byte
        // comes from bits 16 to 23, as the low bits of such a generator repeat quickly. Seed 5
        // becomes 1222621274, whose byte is 223, the red of entry 0.
        seed = seed * 1103515245 + 12345;
        palette_.colours[i][c] = uint8_t(seed >> 16);
      }
    const std::string path = folder_.Path(name);
    // EXPECT, since gtest's ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(SavePicture(path, *s, palette_));
    return path;
  }
  // Gives the palette of the latest MakePicture as 768 bytes, three to an entry, so it must be
  // called before the next picture is made.
  std::vector<uint8_t> Narrowed() const {
    std::vector<uint8_t> dac(768);
    for (int i = 0; i < 256; ++i)
      for (int c = 0; c < 3; ++c)
        dac[3 * i + c] = NarrowToDac(palette_.colours[i][c]);
    return dac;
  }
  PictureFolder folder_;
  PicturePalette palette_;
};

TEST_F(ColourMapCommands, MapsAreTheLibrarysMapsOfTheNarrowedPalette) {
  struct Case {
    const char* file;
    uint16_t count;
    bool light;
    Rgb value;
  };
  // Both commands run with a full palette and with one of 16 entries.
  const Case cases[] = {{"full.bmp", 256, false, {128, 64, 255}},
                        {"few.pcx", 256, true, {255, 200, 0}},
                        {"sixteen.png", 16, false, {200, 200, 200}},
                        {"sixteen.bmp", 16, true, {0, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string picture = MakePicture(c.file, c.count);
    const std::string value = std::to_string(c.value.red) + "," + std::to_string(c.value.green) +
                              "," + std::to_string(c.value.blue);
    const std::string out = folder_.Path(std::string(c.file) + ".map");
    const ToolRun run = Glyfpic({c.light ? "lightmap" : "transmap", picture,
                             c.light ? "--target" : "--weights", value, "-o", out},
                            folder_);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<uint8_t> dac = Narrowed();
    ColourMap want;
    // The light target is a colour and is narrowed as the palette is; the weights go in as they
    // were typed.
    if (c.light)
      BuildLightMap(
          want, dac.data(),
          Rgb{NarrowToDac(c.value.red), NarrowToDac(c.value.green), NarrowToDac(c.value.blue)},
          c.count);
    else
      BuildTransMap(want, dac.data(), c.value, c.count);
    const std::vector<uint8_t> got = FileBytesOf(out);
    // Must come before the comparison, which reads as many bytes of want as got holds.
    ASSERT_EQ(got.size(), ColourMap::kSize);
    EXPECT_TRUE(std::equal(got.begin(), got.end(), want.Bytes()));
    // A map byte is a palette index: with 16 entries, 16 or more would name a colour the picture
    // lacks.
    for (uint8_t v : got)
      ASSERT_LT(v, c.count);
  }
}

TEST_F(ColourMapCommands, WrongCommandLinesAndInputsWriteNothing) {
  const std::string picture = MakePicture("p.bmp", 256);
  // The unnamed stream is closed at the end of this statement, so the text is in the file before
  // the tool runs.
  std::ofstream(folder_.Path("text.txt")) << "not a picture";
  const std::string out = folder_.Path("out.map");
  struct Case {
    std::vector<std::string> arguments;
    int exitCode;
    const char* says;
  };
  // Exit code 2 is for a wrong command line, 1 for a file that cannot be read or written. 256 is
  // the first number past the range. The last case gives the folder itself as the output.
  const Case cases[] = {
      {{"transmap", picture, "-o", out}, 2, "--weights"},
      {{"lightmap", picture, "--target", "1,2,3"}, 2, "-o MAP"},
      {{"transmap", picture, "--weights", "1,2", "-o", out}, 2, "three numbers"},
      {{"transmap", picture, "--weights", "1,2,3,4", "-o", out}, 2, "three numbers"},
      {{"transmap", picture, "--weights", "1,256,3", "-o", out}, 2, "three numbers"},
      {{"lightmap", picture, "--target", "a,b,c", "-o", out}, 2, "three numbers"},
      {{"transmap", "--weights", "1,2,3", "-o", out}, 2, "takes 1 file"},
      {{"transmap", picture, "--weights", "1,2,3", "--bogus", "-o", out}, 2, "bogus"},
      {{"transmap", folder_.Path("none.bmp"), "--weights", "1,2,3", "-o", out}, 1, "none.bmp"},
      {{"lightmap", folder_.Path("text.txt"), "--target", "1,2,3", "-o", out}, 1, "text.txt"},
      {{"transmap", picture, "--weights", "1,2,3", "-o", folder_.Path("")}, 1, "folder"},
  };
  for (const Case& c : cases) {
    // Indexing up to 2 needs at least three arguments in each case.
    SCOPED_TRACE(c.arguments[0] + " " + c.arguments[1] + " " + c.arguments[2]);
    const ToolRun run = Glyfpic(c.arguments, folder_);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    // The cases share this path, so a map written by one would also fail those after it.
    EXPECT_FALSE(std::filesystem::exists(out));
  }
}

}  // namespace
}  // namespace glyf::test
