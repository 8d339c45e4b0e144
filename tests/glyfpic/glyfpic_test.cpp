// The picture tool, run as a program: conversions of Pillow's pictures that Pillow reads
// back the same, truecolour refused by convert and mapped by map, sprites and image blocks
// drawn back with show, info, exit codes and outputs it must not write.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "images/picture_support.h"

namespace glyf::test {
namespace {

// exitCode stays -1 unless the program ended by a normal exit. out and err hold the two streams
// apart, as the tests check which one a message went to.
struct ToolRun {
  int exitCode = -1;
  std::string out, err;
};

// Makes a word safe from the shell's expansion by single quotes. A quote inside closes the string,
// adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string Quote(const std::string& word) {
  std::string q = "'";
  for (char c : word)
    q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Runs the program with standard output on a pipe and standard error in a file. With a single pipe
// to drain, the program cannot block on a full second one while this function waits on the first.
ToolRun Glyfpic(const std::vector<std::string>& arguments, const PictureFolder& folder) {
  std::string command = "GLYF_DISPLAY=none " + Quote(GLYFPIC_PROGRAM);
  for (const std::string& a : arguments)
    command += " " + Quote(a);
  const std::string errFile = folder.Path("stderr.txt");
  command += " 2>" + Quote(errFile);
  ToolRun run;
  std::FILE* pipe = ::popen(command.c_str(), "r");
  std::array<char, 4096> buffer;
  size_t n;
  // The pipe is read to its end before it is closed; closing it early could stop the program with
  // SIGPIPE while it still writes.
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    run.out.append(buffer.data(), n);
  // pclose waits for the program, so the error file is complete when it is read below.
  const int status = ::pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  const std::vector<uint8_t> err = FileBytesOf(errFile);
  run.err.assign(err.begin(), err.end());
  return run;
}

// Counts newlines, so a last line without one is not counted: a message expected to be one line
// must end in a newline.
int Lines(const std::string& text) {
  int n = 0;
  for (char c : text)
    n += c == '\n';
  return n;
}

// Has Pillow write its reading beside the picture as file.dump and loads that. A failure is
// recorded but does not stop the caller, which then gets an empty or partly filled dump.
PictureDump PillowReads(const std::string& file) {
  std::string output;
  EXPECT_TRUE(RunPillow({"dump", file}, output)) << output;
  PictureDump d;
  EXPECT_TRUE(ReadDump(file + ".dump", d)) << file;
  return d;
}

// One picture to make. The name becomes part of the test's name, so it must be unique and hold
// only letters, digits and underscores.
struct Source {
  const char* name;
  const char* format;
  int width, height, colours;
};

class GlyfpicConvert : public ::testing::TestWithParam<Source> {};

TEST_P(GlyfpicConvert, PillowReadsTheConvertedPictureAsItsSource) {
  const Source& s = GetParam();
  PictureFolder folder;
  std::string output;
  // The first part names the files made, src with the format's extension and src.dump. For
  // pcx_37x23 the recipe is src:pcx:37:23:256:42.
  const std::string recipe = std::string("src:") + s.format + ":" + std::to_string(s.width) + ":" +
                           std::to_string(s.height) + ":" + std::to_string(s.colours) + ":42";
  ASSERT_TRUE(RunPillow({"make", folder.Path(""), recipe}, output)) << output;
  PictureDump source;
  ASSERT_TRUE(ReadDump(folder.Path("src.dump"), source));
  const std::string in = folder.Path(std::string("src.") + s.format);
  std::vector<std::string> outputs;
  // The capital PCX checks that the extension's case does not matter; on a file system that tells
  // case apart it is a fourth file.
  for (const char* format : {"pcx", "bmp", "png", "PCX"}) {
    const std::string out = folder.Path(std::string("out.") + format);
    ToolRun run = Glyfpic({"convert", in, out}, folder);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    outputs.push_back(out);
  }
  // The outputs go to a single Pillow run, which writes a dump for each, so Python starts once for
  // them.
  std::vector<std::string> args = {"dump"};
  args.insert(args.end(), outputs.begin(), outputs.end());
  ASSERT_TRUE(RunPillow(args, output)) << output;
  for (const std::string& out : outputs) {
    SCOPED_TRACE(out);
    PictureDump back;
    ASSERT_TRUE(ReadDump(out + ".dump", back));
    // Compares no more entries than the source was asked to have: for 5 colours that is at most 15
    // palette bytes. Entries a writer adds after those are not compared.
    ExpectSamePicture(source, back, std::min<uint32_t>(source.count, uint32_t(s.colours)));
  }
}

// A single pixel, an odd width and a long row, in each format. The widths leave a remainder of 1
// when divided by 4, so BMP rows need padding: 37 bytes are stored as 40, 641 as 644.
const Source kSources[] = {
    {"pcx_1x1", "pcx", 1, 1, 2}, {"pcx_37x23", "pcx", 37, 23, 256}, {"pcx_641x3", "pcx", 641, 3, 5},
    {"bmp_1x1", "bmp", 1, 1, 2}, {"bmp_37x23", "bmp", 37, 23, 256}, {"bmp_641x3", "bmp", 641, 3, 5},
    {"png_1x1", "png", 1, 1, 2}, {"png_37x23", "png", 37, 23, 256}, {"png_641x3", "png", 641, 3, 5},
};
INSTANTIATE_TEST_SUITE_P(Pictures, GlyfpicConvert, ::testing::ValuesIn(kSources),
                         [](const ::testing::TestParamInfo<Source>& info) {
                           return std::string(info.param.name);
                         });

TEST(Glyfpic, TruecolourIsRefusedByConvertAndMappedByMap) {
  PictureFolder folder;
  std::string output;
  const std::string rgb = folder.Path("rgb.png");
  ASSERT_TRUE(RunPillow({"rgb", rgb, "29", "17"}, output)) << output;
  // This picture serves as the palette to map onto; its 4 x 4 pixels play no part.
  ASSERT_TRUE(RunPillow({"make", folder.Path(""), "pal:png:4:4:12:7"}, output)) << output;
  const std::string pal = folder.Path("pal.png");

  ToolRun refused = Glyfpic({"convert", rgb, folder.Path("x.pcx")}, folder);
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_EQ(Lines(refused.err), 1) << refused.err;
  EXPECT_NE(refused.err.find("truecolour"), std::string::npos) << refused.err;
  // The refusal has to point the user to the command that does accept truecolour.
  EXPECT_NE(refused.err.find("glyfpic map"), std::string::npos) << refused.err;

  const PictureDump palette = PillowReads(pal);
  for (bool dither : {false, true}) {
    SCOPED_TRACE(dither ? "dithered" : "nearest");
    const std::string out = folder.Path(dither ? "dithered.bmp" : "mapped.bmp");
    std::vector<std::string> args = {"map", rgb, out, "--palette", pal};
    if (dither) args.push_back("--dither");
    ToolRun run = Glyfpic(args, folder);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const PictureDump mapped = PillowReads(out);
    // The size is asserted first because the loop indexes the pixels by 29 and 17.
    ASSERT_EQ(mapped.width, 29u);
    ASSERT_EQ(mapped.height, 17u);
    EXPECT_EQ(mapped.count, palette.count);
    int differ = 0;
    for (uint32_t y = 0; y < 17; ++y)
      for (uint32_t x = 0; x < 29; ++x) {
        // The colours pillow_pictures.py rgb gives pixel (x, y).
        const int c[3] = {int(x * 37 % 256), int(y * 59 % 256), int((x + y) * 11 % 256)};
        // Searches the palette for the smallest sum of squared differences. A best of -1 means
        // nothing has been tried yet. Pixel (1, 1) is 37, 59, 22; an entry of 40, 50, 20 would be
        // 9 + 81 + 4 = 94 away.
        long best = -1, bestIndex = 0;
        for (uint32_t i = 0; i < palette.count; ++i) {
          long d = 0;
          for (int k = 0; k < 3; ++k)
            d += long(c[k] - palette.palette[i * 3 + k]) * (c[k] - palette.palette[i * 3 + k]);
          // The strict comparison keeps the lowest index when two entries are equally near, and
          // the tool must settle ties the same way to pass the check without dithering.
          if (best < 0 || d < best) best = d, bestIndex = long(i);
        }
        const uint8_t got = mapped.pixels[y * 29 + x];
        ASSERT_LT(got, palette.count);
        // A dithered pixel may rightly differ from its nearest entry, so there only its range is
        // checked here, and the count of differences after the loop.
        if (!dither) {
          ASSERT_EQ(got, bestIndex) << x << ", " << y;
        }
        differ += got != bestIndex;
      }
    if (dither) {
      EXPECT_GT(differ, 0) << "dithering moves some pixels off their nearest entry";
    }
  }
}

TEST(Glyfpic, SpritesDrawnBackKeepTheBackgroundWhereTransparent) {
  PictureFolder folder;
  std::string output;
  ASSERT_TRUE(
      RunPillow({"make", folder.Path(""), "pic:png:45:21:6:3", "bg:pcx:45:21:200:4"}, output))
      << output;
  const std::string pic = folder.Path("pic.png"), bg = folder.Path("bg.pcx");
  const PictureDump picture = PillowReads(pic), background = PillowReads(bg);
  // Without pixels of index 0 nothing would be transparent, and the comparison with the background
  // would prove nothing.
  ASSERT_GT(std::count(picture.pixels.begin(), picture.pixels.end(), 0), 0);

  ASSERT_EQ(Glyfpic({"sprite", pic, folder.Path("pic.spr")}, folder).exitCode, 0);
  ToolRun shown = Glyfpic({"show", folder.Path("pic.spr"), "-o", folder.Path("shown.png"),
                           "--palette", pic, "--background", bg},
                          folder);
  ASSERT_EQ(shown.exitCode, 0) << shown.err;
  const PictureDump out = PillowReads(folder.Path("shown.png"));
  ASSERT_EQ(out.pixels.size(), picture.pixels.size());
  // Where the picture holds 0 the background's index shows through unchanged, though it is then
  // seen in the picture's palette. The background has the same 45 x 21 pixels, so one index serves
  // both.
  for (size_t i = 0; i < out.pixels.size(); ++i)
    ASSERT_EQ(out.pixels[i], picture.pixels[i] != 0 ? picture.pixels[i] : background.pixels[i])
        << i;
  // 18 bytes are the six entries of three components the picture was made with.
  EXPECT_TRUE(
      std::equal(picture.palette.begin(), picture.palette.begin() + 18, out.palette.begin()))
      << "drawn with the picture's palette";

  // An image block is opaque: drawn back it is the picture itself.
  ASSERT_EQ(Glyfpic({"image", pic, folder.Path("pic.img")}, folder).exitCode, 0);
  ASSERT_EQ(
      Glyfpic({"show", folder.Path("pic.img"), "-o", folder.Path("image.pcx"), "--palette", pic},
              folder)
          .exitCode,
      0);
  ExpectSamePicture(picture, PillowReads(folder.Path("image.pcx")), 6);

  // Index 3 made the transparent one: swapped with 0 in pixels and palette, and said so.
  ToolRun swapped = Glyfpic({"sprite", pic, folder.Path("three.spr"), "--transparent", "3",
                             "--palette-out", folder.Path("swapped.png")},
                            folder);
  ASSERT_EQ(swapped.exitCode, 0) << swapped.err;
  EXPECT_NE(swapped.out.find("indices 3 and 0 are swapped"), std::string::npos) << swapped.out;
  ASSERT_EQ(Glyfpic({"show", folder.Path("three.spr"), "-o", folder.Path("three.png"), "--palette",
                     folder.Path("swapped.png"), "--background", bg},
                    folder)
                .exitCode,
            0);
  const PictureDump three = PillowReads(folder.Path("three.png"));
  for (size_t i = 0; i < three.pixels.size(); ++i) {
    const uint8_t p = picture.pixels[i];
    // After the swap the old 3 is the transparent 0, so the background shows there, while the old
    // 0 is now drawn as 3. Other indices stay: 5 remains 5.
    const uint8_t want = p == 3 ? background.pixels[i] : (p == 0 ? 3 : p);
    ASSERT_EQ(three.pixels[i], want) << i;
    // Where the background shows, its index is looked up in another palette, so no colour can be
    // expected to match.
    if (p != 3) {
      for (int k = 0; k < 3; ++k)
        ASSERT_EQ(three.palette[want * 3 + k], picture.palette[p * 3 + k]) << "the same colour";
    }
  }
}

TEST(Glyfpic, ASpritePastTheFormatsSizeIsRefusedWithItsSize) {
  PictureFolder folder;
  std::string output;
  // 300 x 300 is 90,000 pixels, well past the 65,535 bytes of the limit.
  ASSERT_TRUE(RunPillow({"make", folder.Path(""), "big:pcx:300:300:256:5"}, output)) << output;
  ToolRun run = Glyfpic({"sprite", folder.Path("big.pcx"), folder.Path("big.spr")}, folder);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(Lines(run.err), 1) << run.err;
  EXPECT_NE(run.err.find("bytes (a sprite holds at most 65,535)"), std::string::npos) << run.err;
  // The refusal must come without leaving an empty or partial sprite behind.
  EXPECT_FALSE(std::filesystem::exists(folder.Path("big.spr")));
}

TEST(Glyfpic, InfoExitCodesAndOutputsItRefuses) {
  PictureFolder folder;
  std::string output;
  ASSERT_TRUE(RunPillow({"make", folder.Path(""), "p:bmp:11:7:16:9"}, output)) << output;
  const std::string p = folder.Path("p.bmp");
  std::vector<uint8_t> bytes = FileBytesOf(p);
  // The last 20 bytes of this BMP are pixel rows, so the headers and palette stay whole and info
  // can still describe the picture before it reports the problem.
  bytes.resize(bytes.size() - 20);
  WriteFileBytes(folder.Path("cut.bmp"), bytes);
  // The folder and the FIFO have extensions the tool accepts, so the refusal must come from what
  // they are, not from their names.
  ASSERT_EQ(::mkdir(folder.Path("dir.png").c_str(), 0700), 0);
  // Opening a FIFO in the plain blocking way waits for the other end, so a tool that did so would
  // hang this test.
  ASSERT_EQ(::mkfifo(folder.Path("fifo.pcx").c_str(), 0600), 0);

  struct Case {
    const char* name;
    std::vector<std::string> args;
    int exitCode;
    const char* text;  // in standard output (exit 0 or 3) or standard error
  };
  // Exit code 0 is success, 1 a file that cannot be used, 2 a wrong command line, and 3 a picture
  // info can describe but finds damaged.
  const Case cases[] = {
      {"info", {"info", p}, 0, "size: 11 x 7"},
      {"info of a cut file", {"info", folder.Path("cut.bmp")}, 3, "problem: cut short"},
      {"info of no file", {"info", folder.Path("none.bmp")}, 1, "no such file"},
      {"no command", {}, 2, "no command"},
      {"unknown command", {"paint"}, 2, "unknown command"},
      {"unknown option", {"convert", p, folder.Path("x.png"), "--fast"}, 2, "unknown option"},
      {"too few files", {"convert", p}, 2, "takes 2 files"},
      {"unknown extension", {"convert", p, folder.Path("x.gif")}, 2, ".pcx, .bmp or .png"},
      {"onto a folder", {"convert", p, folder.Path("dir.png")}, 1, "folder"},
      {"onto a FIFO", {"convert", p, folder.Path("fifo.pcx")}, 1, "not a regular file"},
      {"from a FIFO",
       {"convert", folder.Path("fifo.pcx"), folder.Path("y.png")},
       1,
       "not a regular file"},
      {"transparent out of range",
       {"sprite", p, folder.Path("s.spr"), "--transparent", "300"},
       2,
       "0 to 255"},
      {"show without palette", {"show", p, "-o", folder.Path("z.png")}, 2, "--palette"},
      {"show of a picture",
       {"show", p, "-o", folder.Path("z.png"), "--palette", p},
       1,
       "neither a sprite nor an image block"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ToolRun run = Glyfpic(c.args, folder);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.out << run.err;
    // A damaged picture is a result of info, not a failure of it, so for code 3 the text is looked
    // for on standard output.
    const std::string& text = (c.exitCode == 0 || c.exitCode == 3) ? run.out : run.err;
    EXPECT_NE(text.find(c.text), std::string::npos) << text;
    if (c.exitCode == 1 || c.exitCode == 2) {
      EXPECT_EQ(Lines(run.err), 1) << run.err;
    }
  }
  // The case that converts from the FIFO names y.png as its output, and must fail before creating
  // it.
  EXPECT_FALSE(std::filesystem::exists(folder.Path("y.png")));
  // Counts names that start with a dot, the form a temporary file would have. The iterator itself
  // leaves out the entries . and .. so a clean folder gives 0.
  int hidden = 0;
  for (const auto& e : std::filesystem::directory_iterator(folder.Path("")))
    hidden += e.path().filename().string()[0] == '.';
  EXPECT_EQ(hidden, 0) << "no temporary file is left";
}

TEST(Glyfpic, HelpListsEveryCommand) {
  PictureFolder folder;
  ToolRun run = Glyfpic({"--help"}, folder);
  EXPECT_EQ(run.exitCode, 0);
  // The space after the name makes it match as a whole word, not as the start of a longer one.
  for (const char* command : {"info", "convert", "map", "sprite", "image", "show"})
    EXPECT_NE(run.out.find(std::string("glyfpic ") + command + " "), std::string::npos) << command;
}

}  // namespace
}  // namespace glyf::test
