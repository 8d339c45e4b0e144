#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include <glyf/machine/display/frame_rgb.h>
#include <glyf/machine/display/png_presenter.h>
#include <glyf/machine/display/presenter.h>
#include <glyf/platform/keys.h>
#include <glyf/platform/retrace.h>
#include <glyf/vesa/vesa_screen.h>
#include "pattern_card.h"
#include "support/machine_test.h"

namespace fs = std::filesystem;

namespace glyf::test {
namespace {

// A PNG as stored: header fields, palette, aspect chunk and the raw sample rows.
struct StoredPng {
  uint32_t width = 0, height = 0;
  int bitDepth = 0, colorType = -1;
  std::vector<png_color> palette;
  bool hasPhys = false;
  png_uint_32 ppuX = 0, ppuY = 0;
  int physUnit = -1;
  std::vector<uint8_t> samples;  // rows of width bytes (8-bit palette images)
};

bool ReadStoredPng(const fs::path& path, StoredPng& out) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  out.width = png_get_image_width(png, info);
  out.height = png_get_image_height(png, info);
  out.bitDepth = png_get_bit_depth(png, info);
  out.colorType = png_get_color_type(png, info);
  png_colorp palette = nullptr;
  int count = 0;
  if (png_get_PLTE(png, info, &palette, &count)) out.palette.assign(palette, palette + count);
  out.hasPhys = png_get_pHYs(png, info, &out.ppuX, &out.ppuY, &out.physUnit) != 0;
  const size_t rowBytes = png_get_rowbytes(png, info);
  out.samples.resize(rowBytes * out.height);
  for (uint32_t y = 0; y < out.height; ++y)
    png_read_row(png, out.samples.data() + y * rowBytes, nullptr);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  return true;
}

// A fresh, empty folder for one test's frames, removed afterwards.
class FramesFolder {
 public:
  FramesFolder() {
    root_ = fs::temp_directory_path() / ("glyf-frames-" + std::to_string(getpid()));
    fs::remove_all(root_);
  }
  ~FramesFolder() { fs::remove_all(root_); }
  fs::path root() const { return root_; }
  // Files in a folder, by name.
  static std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    if (fs::exists(folder))
      for (const fs::directory_entry& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  fs::path root_;
};

std::string ProgramFrame(int number) {
  char name[64];
  std::snprintf(name, sizeof name, "%s-%03d.png", program_invocation_short_name, number);
  return name;
}

machine::Pc& PngMachine(const fs::path& frames, const std::string& keys,
                        bool framesAtRetrace = false) {
  machine::Settings s;
  s.display = "png";
  s.frames = frames.string();
  s.keys = keys;
  s.framesAtRetrace = framesAtRetrace;
  return FreshMachine(s);
}

std::vector<std::string> ProgramFrames(int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i)
    names.push_back(ProgramFrame(i));
  return names;
}

// The frame is stored pixel for pixel with the DAC widened to 8 bits, and the pixel aspect
// of mode 13h in a pHYs chunk; the nested frames folder is made on the way.
TEST(PngFrames, StoreTheFrameAsAnIndexedPicture) {
  for (const PatternMode& m : {kPattern101, kPattern13}) {
    SCOPED_TRACE(m.mode == 0x13 ? "mode 13h" : "mode 101h");
    FramesFolder folder;
    const fs::path frames = folder.root() / "deep" / "frames";
    machine::Pc& pc = PngMachine(frames, "a");
    PatternCard& card = InstallPatternCard(pc, m);

    EXPECT_EQ(GetKey(), 'a');
    ASSERT_EQ(FramesFolder::Names(frames), std::vector<std::string>{ProgramFrame(0)});

    StoredPng png;
    ASSERT_TRUE(ReadStoredPng(frames / ProgramFrame(0), png));
    EXPECT_EQ(png.width, m.width);
    EXPECT_EQ(png.height, m.height);
    EXPECT_EQ(png.bitDepth, 8);
    EXPECT_EQ(png.colorType, PNG_COLOR_TYPE_PALETTE);
    const machine::Frame frame = card.VisibleFrame();
    ASSERT_EQ(png.palette.size(), 256u);
    for (int i = 0; i < 256; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(png.palette[i].red, machine::DacTo8(frame.dac[i * 3]));
      EXPECT_EQ(png.palette[i].green, machine::DacTo8(frame.dac[i * 3 + 1]));
      EXPECT_EQ(png.palette[i].blue, machine::DacTo8(frame.dac[i * 3 + 2]));
    }
    EXPECT_EQ(png.palette[63].red, 255);  // DAC 63 is full intensity
    EXPECT_EQ(png.palette[0].red, 0);
    ASSERT_EQ(png.samples.size(), size_t(m.width) * m.height);
    size_t wrong = 0;
    for (uint32_t y = 0; y < m.height; ++y)
      for (uint32_t x = 0; x < m.width; ++x)
        wrong += png.samples[size_t(y) * m.width + x] != PatternIndex(x, y, m);
    EXPECT_EQ(wrong, 0u);
    if (m.pixelAspect == 1.0) {
      EXPECT_FALSE(png.hasPhys);
    } else {
      ASSERT_TRUE(png.hasPhys);
      EXPECT_EQ(png.ppuX, 6u);  // a pixel is 5/6 as wide as it is tall
      EXPECT_EQ(png.ppuY, 5u);
      EXPECT_EQ(png.physUnit, PNG_RESOLUTION_UNKNOWN);
    }
  }
}

// The card's own display in mode 101h, drawn by the library through the linear frame buffer
// and through the bank window, is stored pixel for pixel with the palette it set; back in
// text mode a wait writes no frame.
TEST(PngFrames, StoreTheCardsDisplayInMode101h) {
  for (const char* card : {"s3", "s3-banked"}) {
    SCOPED_TRACE(card);
    FramesFolder folder;
    machine::Settings s;
    s.display = "png";
    s.frames = folder.root().string();
    s.keys = "enter";
    s.card = card;
    FreshMachine(s);
    const PatternMode m{0x101, 640, 480, 640, 1.0};
    VesaScreen screen;
    ASSERT_TRUE(screen.SetMode(0x101));
    for (int i = 0; i < 256; ++i)
      screen.SetPaletteEntry(uint8_t(i), PatternDac(i)[0], PatternDac(i)[1], PatternDac(i)[2]);
    for (uint32_t y = 0; y < m.height; ++y)
      for (uint32_t x = 0; x < m.width; ++x)
        screen.PutPixel(int16_t(x), int16_t(y), PatternIndex(x, y, m));

    EXPECT_EQ(GetKey(), 13);
    StoredPng png;
    ASSERT_TRUE(ReadStoredPng(folder.root() / ProgramFrame(0), png));
    EXPECT_EQ(png.width, 640u);
    EXPECT_EQ(png.height, 480u);
    EXPECT_EQ(png.colorType, PNG_COLOR_TYPE_PALETTE);
    EXPECT_FALSE(png.hasPhys);
    ASSERT_EQ(png.palette.size(), 256u);
    int wrongColours = 0;
    for (int i = 0; i < 256; ++i)
      wrongColours += png.palette[i].red != machine::DacTo8(PatternDac(i)[0]) ||
                      png.palette[i].green != machine::DacTo8(PatternDac(i)[1]) ||
                      png.palette[i].blue != machine::DacTo8(PatternDac(i)[2]);
    EXPECT_EQ(wrongColours, 0);
    ASSERT_EQ(png.samples.size(), size_t(640) * 480);
    size_t wrong = 0;
    for (uint32_t y = 0; y < m.height; ++y)
      for (uint32_t x = 0; x < m.width; ++x)
        wrong += png.samples[size_t(y) * m.width + x] != PatternIndex(x, y, m);
    EXPECT_EQ(wrong, 0u);

    screen.Destroy();
    EXPECT_EQ(GetKey(), 27);
    EXPECT_EQ(FramesFolder::Names(folder.root()), std::vector<std::string>{ProgramFrame(0)});
  }
}

// Frames are numbered per wait; a wait in text mode writes nothing but still takes the next
// scripted key; Escape comes once the script is used up.
TEST(PngFrames, NumberEachWaitAndSkipTextMode) {
  FramesFolder folder;
  machine::Pc& pc = PngMachine(folder.root(), "a,b");
  PatternCard& card = InstallPatternCard(pc, kPattern101);
  EXPECT_EQ(GetKey(), 'a');
  card.graphics = false;
  EXPECT_EQ(GetKey(), 'b');
  EXPECT_EQ(FramesFolder::Names(folder.root()), std::vector<std::string>{ProgramFrame(0)});
  card.graphics = true;
  EXPECT_EQ(GetKey(), 27);
  EXPECT_EQ(GetKey(), 27);
  EXPECT_EQ(FramesFolder::Names(folder.root()),
            (std::vector<std::string>{ProgramFrame(0), ProgramFrame(1), ProgramFrame(2)}));
}

// An extended key from the script reaches the program as 0, then its scan code, with one
// frame for the one wait.
TEST(PngFrames, ExtendedScriptedKeyTakesOneWait) {
  FramesFolder folder;
  machine::Pc& pc = PngMachine(folder.root(), "up");
  InstallPatternCard(pc, kPattern13);
  EXPECT_EQ(GetKey(), 0);
  EXPECT_EQ(GetKey(), 0x48);
  EXPECT_EQ(FramesFolder::Names(folder.root()), std::vector<std::string>{ProgramFrame(0)});
}

// At retraces: a frame at every retrace wait and at every key wait, none at polls.
TEST(PngFrames, AtRetracesEveryRetraceWaitGivesAFrame) {
  FramesFolder folder;
  machine::Pc& pc = PngMachine(folder.root(), "a@4", true);
  InstallPatternCard(pc, kPattern13);
  for (int i = 0; i < 3; ++i) {
    WaitRetrace();
    EXPECT_FALSE(KeyReady());
  }
  EXPECT_EQ(FramesFolder::Names(folder.root()), ProgramFrames(3));
  EXPECT_EQ(GetKey(), 'a');  // the wait's frame, then the clock moves to retrace 4
  EXPECT_EQ(pc.inputStatus.Retraces(), 4u);
  WaitRetrace();
  EXPECT_EQ(FramesFolder::Names(folder.root()), ProgramFrames(5));
}

// At keys: a poll that finds no key writes a frame when none was written since the last
// key was taken, so a polling program gives one frame per key, as a waiting one does.
TEST(PngFrames, AtKeysAPollGivesTheFrameOwed) {
  FramesFolder folder;
  machine::Pc& pc = PngMachine(folder.root(), "a@3");
  InstallPatternCard(pc, kPattern13);
  int polls = 0;
  while (!KeyReady()) {
    WaitRetrace();
    ++polls;
  }
  EXPECT_EQ(polls, 3);
  EXPECT_EQ(FramesFolder::Names(folder.root()), ProgramFrames(1));
  EXPECT_EQ(GetKey(), 'a');
  EXPECT_TRUE(KeyReady());  // the script is used up: Escape, after the frame owed
  EXPECT_EQ(GetKey(), 27);
  EXPECT_EQ(FramesFolder::Names(folder.root()), ProgramFrames(2));
}

TEST(FramesAtDeathTest, UnknownValueIsAOneLineError) {
  EXPECT_EXIT(
      {
        setenv("GLYF_FRAMES_AT", "vsync", 1);
        machine::SettingsFromEnvironment();
        std::exit(0);
      },
      ::testing::ExitedWithCode(2),
      "^GLYF_FRAMES_AT: bad value 'vsync' \\(keys or retrace\\)\n$");
}

TEST(PngFramesDeathTest, UnwritableFolderEndsWithOneLineError) {
  FramesFolder folder;
  fs::create_directories(folder.root());
  const fs::path blocker = folder.root() / "file";
  std::ofstream(blocker) << "not a folder";
  EXPECT_EXIT(
      {
        machine::Pc& pc = PngMachine(blocker / "frames", "");
        InstallPatternCard(pc, kPattern101);
        GetKey();
        std::exit(0);
      },
      ::testing::ExitedWithCode(2), "cannot write .*frames/.*-000\\.png: ");
}

TEST(PresenterChoiceDeathTest, UnknownDisplayIsAOneLineError) {
  machine::Settings s;
  s.display = "vga";
  EXPECT_EXIT(machine::MakePresenter(s, [] { return machine::Frame{}; }),
              ::testing::ExitedWithCode(2),
              "GLYF_DISPLAY: bad value 'vga' \\(window, png or none\\)");
}

// Without a display the default is PNG frames, said once on standard error; a window asked
// for by name is an error there.
TEST(PresenterChoiceDeathTest, WithoutADisplay) {
  auto noDisplay = [] {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("XDG_RUNTIME_DIR");
    unsetenv("SDL_VIDEODRIVER");
  };
  EXPECT_EXIT(
      {
        noDisplay();
        machine::Settings s;
        s.frames = "somewhere";
        std::unique_ptr<machine::Presenter> p =
            machine::MakePresenter(s, [] { return machine::Frame{}; });
        std::exit(dynamic_cast<machine::PngPresenter*>(p.get()) ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "^[a-z_]+: no display; writing frames to somewhere/\n$");
  EXPECT_EXIT(
      {
        noDisplay();
        machine::Settings s;
        s.display = "window";
        machine::MakePresenter(s, [] { return machine::Frame{}; });
        std::exit(0);
      },
      ::testing::ExitedWithCode(2), "cannot open a window: no display found");
  // A driver that draws into memory is no display either.
  EXPECT_EXIT(
      {
        noDisplay();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        machine::Settings s;
        s.display = "window";
        machine::MakePresenter(s, [] { return machine::Frame{}; });
        std::exit(0);
      },
      ::testing::ExitedWithCode(2),
      "cannot open a window: the offscreen video driver shows nothing");
}

TEST(PixelsPerUnit, GivesTheAspectInSmallWholeNumbers) {
  struct Case {
    double aspect;
    uint32_t x, y;
  };
  for (const Case& c :
       {Case{1.0, 1, 1}, Case{5.0 / 6.0, 6, 5}, Case{0.5, 2, 1}, Case{4.0 / 3.0, 3, 4},
        Case{0.0, 1, 1}, Case{-2.0, 1, 1}, Case{NAN, 1, 1}}) {
    SCOPED_TRACE(c.aspect);
    machine::PixelsPerUnit ppu = machine::PixelsPerUnitOf(c.aspect);
    EXPECT_EQ(ppu.x, c.x);
    EXPECT_EQ(ppu.y, c.y);
  }
}

}  // namespace
}  // namespace glyf::test
