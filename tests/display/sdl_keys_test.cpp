/*
 * Checks how key presses become BIOS key words, how large the window opens and what its title
 * says, by calling plain functions on tables of cases. A press goes through TranslateKeyDown
 * first, which either settles the key word or gives a scan code that KeyOfText joins with the
 * typed text. For the window, ScaleThatFits lowers a requested scale and FitWindow turns the
 * result into a size. The cases share no state, so rows can be added in any order.
 */
#include <gtest/gtest.h>

#include <glyf/machine/display/sdl_keys.h>
#include <glyf/machine/display/sdl_window.h>

namespace machine {
namespace {

// A key press, and the text it types (nullptr: none), as the BIOS key word it gives.
struct KeyCase {
  const char* name;
  // The key's physical position, not its letter: on a French layout SDL_SCANCODE_A types "q".
  SDL_Scancode code;
  uint16_t mod;
  const char* text;
  uint16_t want;  // 0: no key at all
};

// Plays both halves of a key press in order, the press and then its text, and folds every way of
// getting no key into 0.
uint16_t KeyOf(const KeyCase& c) {
  SDL_Keysym keysym{};
  keysym.scancode = c.code;
  keysym.mod = c.mod;
  KeyPress press = TranslateKeyDown(keysym);
  // A key settled by the press alone wins over its text: alt x also carries "x", but must give
  // 0x2D00 and not 0x2D78.
  if (press.key) return press.key;
  if (!press.scanCode || !c.text) return 0;
  return KeyOfText(c.text, press.scanCode).value_or(0);
}

TEST(SdlKeys, PressesBecomeBiosKeyWords) {
  // The high byte is the scan code and the low byte the character, so "a" is 0x1E and 0x61. A low
  // byte of 0 marks an extended key, such as up, 0x4800.
  const KeyCase cases[] = {
      {"a", SDL_SCANCODE_A, 0, "a", 0x1E61},
      {"shift a", SDL_SCANCODE_A, KMOD_LSHIFT, "A", 0x1E41},
      {"q on a French layout", SDL_SCANCODE_A, 0, "q", 0x1E71},
      {"digit", SDL_SCANCODE_1, 0, "1", 0x0231},
      {"question mark", SDL_SCANCODE_SLASH, KMOD_LSHIFT, "?", 0x353F},
      {"enter", SDL_SCANCODE_RETURN, 0, nullptr, 0x1C0D},
      {"keypad enter", SDL_SCANCODE_KP_ENTER, 0, nullptr, 0x1C0D},
      {"escape", SDL_SCANCODE_ESCAPE, 0, nullptr, 0x011B},
      {"space", SDL_SCANCODE_SPACE, 0, " ", 0x3920},
      {"backspace", SDL_SCANCODE_BACKSPACE, 0, nullptr, 0x0E08},
      {"tab", SDL_SCANCODE_TAB, 0, nullptr, 0x0F09},
      {"shift tab", SDL_SCANCODE_TAB, KMOD_LSHIFT, nullptr, 0x0F00},
      {"up", SDL_SCANCODE_UP, 0, nullptr, 0x4800},
      {"down", SDL_SCANCODE_DOWN, 0, nullptr, 0x5000},
      {"page down", SDL_SCANCODE_PAGEDOWN, 0, nullptr, 0x5100},
      {"delete", SDL_SCANCODE_DELETE, 0, nullptr, 0x5300},
      {"f1", SDL_SCANCODE_F1, 0, nullptr, 0x3B00},
      {"f10", SDL_SCANCODE_F10, 0, nullptr, 0x4400},
      {"shift f1", SDL_SCANCODE_F1, KMOD_RSHIFT, nullptr, 0x5400},
      {"alt f10", SDL_SCANCODE_F10, KMOD_LALT, nullptr, 0x7100},
      {"f12", SDL_SCANCODE_F12, 0, nullptr, 0x8600},
      {"ctrl c", SDL_SCANCODE_C, KMOD_LCTRL, nullptr, 0x2E03},
      {"alt x", SDL_SCANCODE_X, KMOD_LALT, "x", 0x2D00},
      {"keypad 8 without num lock", SDL_SCANCODE_KP_8, 0, nullptr, 0x4800},
      {"keypad 8 with num lock", SDL_SCANCODE_KP_8, KMOD_NUM, "8", 0x4838},
      {"keypad minus", SDL_SCANCODE_KP_MINUS, 0, "-", 0x4A2D},
      {"shift alone", SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, nullptr, 0},
      {"text outside ASCII", SDL_SCANCODE_E, 0, "\xC3\xA9", 0},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(KeyOf(c), c.want);
  }
  // Text without a key press of its own (an input method) takes the US key's scan code.
  EXPECT_EQ(KeyOfText("z", 0), 0x2C7A);
}

TEST(SdlWindowSize, FitsTheScreenAndKeepsTheAspect) {
  struct Case {
    const char* name;
    uint16_t width, height;
    double aspect;
    // Scale 0 asks for a fit to the screen; a usable size of 0 means the screen's size is unknown.
    int scale, usableWidth, usableHeight;
    WindowSize want;
  };
  // Mode 13h pixels are 5/6 as wide as tall, so 200 rows need 200 / (5/6) = 240 at scale 1.
  // Fitting picks a whole factor where one fits: 4 gives 960 rows on a 1080 screen, 5 would need
  // 1200. An explicit scale is obeyed even beyond the screen.
  const Case cases[] = {
      {"101h on 1024x768", 640, 480, 1.0, 0, 1024, 768, {640, 480}},
      {"101h on 1920x1080", 640, 480, 1.0, 0, 1920, 1080, {1280, 960}},
      {"13h on 1920x1080", 320, 200, 5.0 / 6.0, 0, 1920, 1080, {1280, 960}},
      {"13h scale 1", 320, 200, 5.0 / 6.0, 1, 1920, 1080, {320, 240}},
      {"13h scale 2", 320, 200, 5.0 / 6.0, 2, 0, 0, {640, 480}},
      {"103h scale 3 beyond the screen", 800, 600, 1.0, 3, 1024, 768, {2400, 1800}},
      {"103h on a small screen", 800, 600, 1.0, 0, 640, 480, {587, 440}},
      {"screen size unknown", 640, 480, 1.0, 0, 0, 0, {640, 480}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WindowSize got = FitWindow(c.width, c.height, c.aspect, c.scale, c.usableWidth, c.usableHeight);
    EXPECT_EQ(got.width, c.want.width);
    EXPECT_EQ(got.height, c.want.height);
  }
}

// A GLYF_SCALE whose window would not fit the usable screen is lowered to the largest that
// fits (0: even scale 1 does not, the window is fitted to the screen instead).
TEST(SdlWindowSize, AScaleTooLargeIsLoweredToTheLargestThatFits) {
  struct Case {
    const char* name;
    uint16_t width, height;
    double aspect;
    int scale, usableWidth, usableHeight, want;
  };
  // A window exactly as tall as the usable screen does not count as fitting: 800x600 on 1024x600
  // gives 0.
  const Case cases[] = {
      {"fits as asked", 640, 480, 1.0, 1, 1024, 768, 1},
      {"fit the screen stays", 640, 480, 1.0, 0, 1024, 768, 0},
      {"101h 100000 on 1024x768", 640, 480, 1.0, 100000, 1024, 768, 1},
      {"101h 100000 on 1920x1080", 640, 480, 1.0, 100000, 1920, 1080, 2},
      {"13h 5 on 1920x1080: rows 6/5 as tall", 320, 200, 5.0 / 6.0, 5, 1920, 1080, 4},
      {"103h 2 on 1024x768: not even 1", 800, 600, 1.0, 2, 1024, 600, 0},
      {"screen size unknown", 640, 480, 1.0, 7, 0, 0, 7},
      {"largest setting", 320, 200, 1.0, 1000000, 3840, 2160, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int got =
        ScaleThatFits(c.width, c.height, c.aspect, c.scale, c.usableWidth, c.usableHeight);
    EXPECT_EQ(got, c.want);
    // A result of 0 would make FitWindow choose the size itself, and an unknown screen gives no
    // limit to compare with.
    if (got > 0 && c.usableWidth > 0) {
      const WindowSize size =
          FitWindow(c.width, c.height, c.aspect, got, c.usableWidth, c.usableHeight);
      EXPECT_LE(size.width, c.usableWidth);
      EXPECT_LE(size.height, c.usableHeight);
    }
  }
}

// The mode is written in hexadecimal, and the hint with its dash appears only when one is given.
// The window tests search for these exact titles, so a change of format must be made there too.
TEST(SdlWindowTitle, NamesTheProgramTheModeAndWhatKeysDo) {
  EXPECT_EQ(WindowTitle("glyfdem1", 640, 480, 0x101), "glyfdem1 - 640x480 mode 101h");
  EXPECT_EQ(WindowTitle("glyfdem6", 320, 200, 0x13), "glyfdem6 - 320x200 mode 13h");
  EXPECT_EQ(WindowTitle("glyfdem6", 800, 600, 0x103, "Esc ends, other keys scroll"),
            "glyfdem6 - 800x600 mode 103h - Esc ends, other keys scroll");
}

}  // namespace
}  // namespace machine
