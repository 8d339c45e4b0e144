#include <glyf/machine/display/pc_keys.h>

#include <string>

#include <glyf/machine/key_script.h>

namespace machine {

namespace {

enum class Kind : uint8_t {
  Text,      // types a character (the US one below, or the layout's): the text gives it
  Word,      // a fixed key word (Escape, Enter, Space, ...), adjusted for Ctrl and Shift
  Extended,  // a grey key (Home, arrows, ...): character 0
  Keypad,    // a keypad key: with Num Lock (or none) text, else `extended` as a grey key
  Function,  // F1 to F12, by their number
};

// One key of a PC keyboard: where it is (USB usage number, page event name), the scan code
// of its place and what it gives.
struct PcKey {
  uint16_t usage;
  const char* code;
  uint8_t scanCode;
  Kind kind;
  // Text: the character it types on a US keyboard, unshifted; Word: its character;
  // Function: its number from 0 (F1).
  char value;
  bool navigation = false;  // Keypad: without Num Lock an extended key (Home, arrows, ...)
};

// Every key the BIOS knows, by its place.
constexpr PcKey kKeys[] = {
    {4, "KeyA", 0x1E, Kind::Text, 'a'},
    {5, "KeyB", 0x30, Kind::Text, 'b'},
    {6, "KeyC", 0x2E, Kind::Text, 'c'},
    {7, "KeyD", 0x20, Kind::Text, 'd'},
    {8, "KeyE", 0x12, Kind::Text, 'e'},
    {9, "KeyF", 0x21, Kind::Text, 'f'},
    {10, "KeyG", 0x22, Kind::Text, 'g'},
    {11, "KeyH", 0x23, Kind::Text, 'h'},
    {12, "KeyI", 0x17, Kind::Text, 'i'},
    {13, "KeyJ", 0x24, Kind::Text, 'j'},
    {14, "KeyK", 0x25, Kind::Text, 'k'},
    {15, "KeyL", 0x26, Kind::Text, 'l'},
    {16, "KeyM", 0x32, Kind::Text, 'm'},
    {17, "KeyN", 0x31, Kind::Text, 'n'},
    {18, "KeyO", 0x18, Kind::Text, 'o'},
    {19, "KeyP", 0x19, Kind::Text, 'p'},
    {20, "KeyQ", 0x10, Kind::Text, 'q'},
    {21, "KeyR", 0x13, Kind::Text, 'r'},
    {22, "KeyS", 0x1F, Kind::Text, 's'},
    {23, "KeyT", 0x14, Kind::Text, 't'},
    {24, "KeyU", 0x16, Kind::Text, 'u'},
    {25, "KeyV", 0x2F, Kind::Text, 'v'},
    {26, "KeyW", 0x11, Kind::Text, 'w'},
    {27, "KeyX", 0x2D, Kind::Text, 'x'},
    {28, "KeyY", 0x15, Kind::Text, 'y'},
    {29, "KeyZ", 0x2C, Kind::Text, 'z'},
    {30, "Digit1", 0x02, Kind::Text, '1'},
    {31, "Digit2", 0x03, Kind::Text, '2'},
    {32, "Digit3", 0x04, Kind::Text, '3'},
    {33, "Digit4", 0x05, Kind::Text, '4'},
    {34, "Digit5", 0x06, Kind::Text, '5'},
    {35, "Digit6", 0x07, Kind::Text, '6'},
    {36, "Digit7", 0x08, Kind::Text, '7'},
    {37, "Digit8", 0x09, Kind::Text, '8'},
    {38, "Digit9", 0x0A, Kind::Text, '9'},
    {39, "Digit0", 0x0B, Kind::Text, '0'},
    {40, "Enter", 0x1C, Kind::Word, 0x0D},
    {41, "Escape", 0x01, Kind::Word, 0x1B},
    {42, "Backspace", 0x0E, Kind::Word, 0x08},
    {43, "Tab", 0x0F, Kind::Word, 0x09},
    {44, "Space", 0x39, Kind::Word, 0x20},
    {45, "Minus", 0x0C, Kind::Text, '-'},
    {46, "Equal", 0x0D, Kind::Text, '='},
    {47, "BracketLeft", 0x1A, Kind::Text, '['},
    {48, "BracketRight", 0x1B, Kind::Text, ']'},
    {49, "Backslash", 0x2B, Kind::Text, '\\'},
    {50, nullptr, 0x2B, Kind::Text, '\\'},  // the ISO key left of Enter: a page calls it Backslash
    {51, "Semicolon", 0x27, Kind::Text, ';'},
    {52, "Quote", 0x28, Kind::Text, '\''},
    {53, "Backquote", 0x29, Kind::Text, '`'},
    {54, "Comma", 0x33, Kind::Text, ','},
    {55, "Period", 0x34, Kind::Text, '.'},
    {56, "Slash", 0x35, Kind::Text, '/'},
    {58, "F1", 0, Kind::Function, 0},
    {59, "F2", 0, Kind::Function, 1},
    {60, "F3", 0, Kind::Function, 2},
    {61, "F4", 0, Kind::Function, 3},
    {62, "F5", 0, Kind::Function, 4},
    {63, "F6", 0, Kind::Function, 5},
    {64, "F7", 0, Kind::Function, 6},
    {65, "F8", 0, Kind::Function, 7},
    {66, "F9", 0, Kind::Function, 8},
    {67, "F10", 0, Kind::Function, 9},
    {68, "F11", 0, Kind::Function, 10},
    {69, "F12", 0, Kind::Function, 11},
    {73, "Insert", 0x52, Kind::Extended, 0},
    {74, "Home", 0x47, Kind::Extended, 0},
    {75, "PageUp", 0x49, Kind::Extended, 0},
    {76, "Delete", 0x53, Kind::Extended, 0},
    {77, "End", 0x4F, Kind::Extended, 0},
    {78, "PageDown", 0x51, Kind::Extended, 0},
    {79, "ArrowRight", 0x4D, Kind::Extended, 0},
    {80, "ArrowLeft", 0x4B, Kind::Extended, 0},
    {81, "ArrowDown", 0x50, Kind::Extended, 0},
    {82, "ArrowUp", 0x48, Kind::Extended, 0},
    {84, "NumpadDivide", 0x35, Kind::Keypad, 0},
    {85, "NumpadMultiply", 0x37, Kind::Keypad, 0},
    {86, "NumpadSubtract", 0x4A, Kind::Keypad, 0},
    {87, "NumpadAdd", 0x4E, Kind::Keypad, 0},
    {88, "NumpadEnter", 0x1C, Kind::Word, 0x0D},
    {89, "Numpad1", 0x4F, Kind::Keypad, 0, true},
    {90, "Numpad2", 0x50, Kind::Keypad, 0, true},
    {91, "Numpad3", 0x51, Kind::Keypad, 0, true},
    {92, "Numpad4", 0x4B, Kind::Keypad, 0, true},
    {93, "Numpad5", 0x4C, Kind::Keypad, 0},
    {94, "Numpad6", 0x4D, Kind::Keypad, 0, true},
    {95, "Numpad7", 0x47, Kind::Keypad, 0, true},
    {96, "Numpad8", 0x48, Kind::Keypad, 0, true},
    {97, "Numpad9", 0x49, Kind::Keypad, 0, true},
    {98, "Numpad0", 0x52, Kind::Keypad, 0, true},
    {99, "NumpadDecimal", 0x53, Kind::Keypad, 0, true},
};

const PcKey* KeyAt(uint16_t usage) {
  for (const PcKey& k : kKeys)
    if (k.usage == usage) return &k;
  return nullptr;
}

// The scan code of a US character's key (0: none), for text that comes without a key.
uint8_t ScanCodeOfCharacter(char c) {
  if (c == ' ') return 0x39;
  std::optional<uint16_t> key = KeyFromName(std::string(1, c));
  return key ? uint8_t(*key >> 8) : 0;
}

uint16_t Word(uint8_t scanCode, uint8_t character) {
  return uint16_t(scanCode << 8 | character);
}

// F1-F10 are 3Bh-44h, with Shift 54h-5Dh, Ctrl 5Eh-67h, Alt 68h-71h; F11 and F12 are 85h and
// 86h, with Shift 87h/88h, Ctrl 89h/8Ah, Alt 8Bh/8Ch.
uint16_t FunctionKey(int index, KeyModifiers m) {
  if (index < 10) {
    uint8_t base = m.alt ? 0x68 : m.ctrl ? 0x5E : m.shift ? 0x54 : 0x3B;
    return Word(uint8_t(base + index), 0);
  }
  uint8_t base = m.alt ? 0x8B : m.ctrl ? 0x89 : m.shift ? 0x87 : 0x85;
  return Word(uint8_t(base + index - 10), 0);
}

// Enter, Escape, Backspace, Tab and Space: Ctrl+Enter gives line feed, Ctrl+Backspace
// delete, Shift+Tab character 0.
uint16_t FixedWord(const PcKey& k, KeyModifiers m) {
  uint8_t character = uint8_t(k.value);
  if (k.scanCode == 0x1C && m.ctrl) character = 0x0A;
  if (k.scanCode == 0x0E && m.ctrl) character = 0x7F;
  if (k.scanCode == 0x0F && m.shift) character = 0x00;
  return Word(k.scanCode, character);
}

}  // namespace

KeyPress TranslateKeyDown(uint16_t usage, KeyModifiers m) {
  const PcKey* k = KeyAt(usage);
  if (!k) return {};
  switch (k->kind) {
    case Kind::Word:
      return {FixedWord(*k, m), 0};
    case Kind::Function:
      return {FunctionKey(k->value, m), 0};
    case Kind::Extended:
      return {Word(k->scanCode, 0), 0};
    case Kind::Keypad:
      if (k->navigation && !m.numLock) return {Word(k->scanCode, 0), 0};
      return {0, k->scanCode};
    case Kind::Text:
      break;
  }
  const char us = k->value;
  if (m.alt) return {Word(k->scanCode, 0), 0};  // Alt with a key: character 0
  if (m.ctrl && us >= 'a' && us <= 'z') return {Word(k->scanCode, uint8_t(us - 'a' + 1)), 0};
  return {0, k->scanCode};
}

std::optional<uint16_t> KeyOfText(const char* utf8, uint8_t scanCode) {
  if (!utf8 || utf8[0] < 0x20 || utf8[0] > 0x7E || utf8[1] != 0) return std::nullopt;
  const char c = utf8[0];
  return Word(scanCode ? scanCode : ScanCodeOfCharacter(c), uint8_t(c));
}

uint16_t UsageOfCode(std::string_view code) {
  for (const PcKey& k : kKeys)
    if (k.code && code == k.code) return k.usage;
  return 0;
}

}  // namespace machine

namespace machine {

uint8_t MakeCodeOfUsage(uint16_t usage, bool& grey) {
  grey = false;
  struct Modifier {
    uint16_t usage;
    uint8_t scanCode;
    bool grey;
  };
  // The shifts, ctrls, alts and locks, which give no key word of their own.
  static constexpr Modifier kModifiers[] = {
      {224, 0x1D, false}, {225, 0x2A, false}, {226, 0x38, false},
      {228, 0x1D, true},  {229, 0x36, false}, {230, 0x38, true},
      {57, 0x3A, false},  {83, 0x45, false},  {71, 0x46, false},
  };
  for (const Modifier& m : kModifiers)
    if (m.usage == usage) {
      grey = m.grey;
      return m.scanCode;
    }
  const PcKey* k = KeyAt(usage);
  if (!k) return 0;
  grey = k->kind == Kind::Extended || usage == 84 || usage == 88;  // keypad slash and Enter
  return k->scanCode;
}

}  // namespace machine
