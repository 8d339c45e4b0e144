/*
 * Checks how a key press in a web page becomes a 16-bit BIOS key word, with the scan code in the
 * high byte and the character in the low byte. Each press runs through two stages: its position
 * name becomes a USB usage that is translated with the modifiers, and only if that gives no
 * finished word is the typed text joined to the scan code. A second table checks the name lookup
 * alone, which helps tell a wrong usage from a wrong translation.
 */
#include <gtest/gtest.h>

#include <glyf/machine/display/pc_keys.h>

namespace machine {
namespace {

// A key press in the page (its event's key name, modifiers, and the text it types:
// nullptr for none) as the BIOS key word it gives.
struct PageKeyCase {
  const char* name;
  // The key's position, not its letter: on the French layout KeyA types q and gives 0x1E71, scan
  // code 1E with character 71.
  const char* code;
  KeyModifiers modifiers;
  const char* text;
  uint16_t want;  // 0: no key at all
};

uint16_t KeyOf(const PageKeyCase& c) {
  KeyPress press = TranslateKeyDown(UsageOfCode(c.code), c.modifiers);
  // A finished word wins over the text: Alt with X also brings the text x, yet its row wants
  // 0x2D00, with no character.
  if (press.key) return press.key;
  // Text alone is not enough: the unknown name types x and still wants 0. The null check must come
  // before KeyOfText is given the text.
  if (!press.scanCode || !c.text) return 0;
  // Text that yields no word counts as no key, as the two-byte UTF-8 letter in the last row must.
  return KeyOfText(c.text, press.scanCode).value_or(0);
}

// The flags are positional: Shift, Ctrl, Alt, Num Lock.
constexpr KeyModifiers kNone{};
constexpr KeyModifiers kShift{true, false, false, false};
constexpr KeyModifiers kCtrl{false, true, false, false};
constexpr KeyModifiers kAlt{false, false, true, false};
constexpr KeyModifiers kNumLock{false, false, false, true};

TEST(PageKeys, PressesBecomeTheWindowsKeyWords) {
  const PageKeyCase cases[] = {
      {"a", "KeyA", kNone, "a", 0x1E61},
      {"shift a", "KeyA", kShift, "A", 0x1E41},
      {"q on a French layout", "KeyA", kNone, "q", 0x1E71},
      {"z", "KeyZ", kNone, "z", 0x2C7A},
      {"digit 0", "Digit0", kNone, "0", 0x0B30},
      {"question mark", "Slash", kShift, "?", 0x353F},
      {"backslash", "Backslash", kNone, "\\", 0x2B5C},
      {"backquote", "Backquote", kNone, "`", 0x2960},
      {"enter", "Enter", kNone, nullptr, 0x1C0D},
      {"ctrl enter", "Enter", kCtrl, nullptr, 0x1C0A},
      {"keypad enter", "NumpadEnter", kNone, nullptr, 0x1C0D},
      {"escape", "Escape", kNone, nullptr, 0x011B},
      {"space", "Space", kNone, " ", 0x3920},
      {"backspace", "Backspace", kNone, nullptr, 0x0E08},
      {"ctrl backspace", "Backspace", kCtrl, nullptr, 0x0E7F},
      {"tab", "Tab", kNone, nullptr, 0x0F09},
      {"shift tab", "Tab", kShift, nullptr, 0x0F00},
      {"up", "ArrowUp", kNone, nullptr, 0x4800},
      {"down", "ArrowDown", kNone, nullptr, 0x5000},
      {"left", "ArrowLeft", kNone, nullptr, 0x4B00},
      {"right", "ArrowRight", kNone, nullptr, 0x4D00},
      {"home", "Home", kNone, nullptr, 0x4700},
      {"end", "End", kNone, nullptr, 0x4F00},
      {"page up", "PageUp", kNone, nullptr, 0x4900},
      {"page down", "PageDown", kNone, nullptr, 0x5100},
      {"insert", "Insert", kNone, nullptr, 0x5200},
      {"delete", "Delete", kNone, nullptr, 0x5300},
      {"f1", "F1", kNone, nullptr, 0x3B00},
      {"f10", "F10", kNone, nullptr, 0x4400},
      {"shift f1", "F1", kShift, nullptr, 0x5400},
      {"ctrl f2", "F2", kCtrl, nullptr, 0x5F00},
      {"alt f10", "F10", kAlt, nullptr, 0x7100},
      {"f11", "F11", kNone, nullptr, 0x8500},
      {"f12", "F12", kNone, nullptr, 0x8600},
      {"ctrl c", "KeyC", kCtrl, nullptr, 0x2E03},
      {"alt x", "KeyX", kAlt, "x", 0x2D00},
      {"keypad 8 without num lock", "Numpad8", kNone, nullptr, 0x4800},
      {"keypad 8 with num lock", "Numpad8", kNumLock, "8", 0x4838},
      {"keypad 5 without num lock", "Numpad5", kNone, "5", 0x4C35},
      {"keypad decimal without num lock", "NumpadDecimal", kNone, nullptr, 0x5300},
      {"keypad minus", "NumpadSubtract", kNone, "-", 0x4A2D},
      {"shift alone", "ShiftLeft", kShift, nullptr, 0},
      {"a key the PC lacks", "MetaLeft", kNone, nullptr, 0},
      {"an unknown name", "Nothing", kNone, "x", 0},
      {"text outside ASCII", "KeyE", kNone, "\xC3\xA9", 0},
  };
  for (const PageKeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(KeyOf(c), c.want);
  }
}

TEST(PageKeys, NamesFindTheirPlaces) {
  struct Case {
    const char* code;
    uint16_t usage;  // the USB usage number, which SDL's scancodes also are
  };
  // Names must match exactly, so wrong case or a trailing space gives 0, as does ShiftLeft. The
  // keypad's 0 comes after its 9, hence 89 for Numpad1 but 98 for Numpad0.
  const Case cases[] = {{"KeyA", 4},     {"Digit1", 30},  {"Enter", 40},    {"Escape", 41},
                        {"Space", 44},   {"F1", 58},      {"F12", 69},      {"Home", 74},
                        {"ArrowUp", 82}, {"Numpad1", 89}, {"Numpad0", 98},  {"NumpadDecimal", 99},
                        {"keya", 0},     {"", 0},         {"ShiftLeft", 0}, {"KeyA ", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(UsageOfCode(c.code), c.usage);
  }
}

}  // namespace
}  // namespace machine
