#include <glyf/machine/display/sdl_keys.h>

#include <string>

#include <glyf/machine/key_script.h>

namespace machine {

namespace {

// The character a key of the main block types on a US keyboard, unshifted (0: none).
char UsCharacterOf(SDL_Scancode code) {
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) return char('a' + (code - SDL_SCANCODE_A));
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) return char('1' + (code - SDL_SCANCODE_1));
  switch (code) {
    case SDL_SCANCODE_0:
      return '0';
    case SDL_SCANCODE_MINUS:
      return '-';
    case SDL_SCANCODE_EQUALS:
      return '=';
    case SDL_SCANCODE_LEFTBRACKET:
      return '[';
    case SDL_SCANCODE_RIGHTBRACKET:
      return ']';
    case SDL_SCANCODE_BACKSLASH:
      return '\\';
    case SDL_SCANCODE_NONUSHASH:
      return '\\';
    case SDL_SCANCODE_SEMICOLON:
      return ';';
    case SDL_SCANCODE_APOSTROPHE:
      return '\'';
    case SDL_SCANCODE_GRAVE:
      return '`';
    case SDL_SCANCODE_COMMA:
      return ',';
    case SDL_SCANCODE_PERIOD:
      return '.';
    case SDL_SCANCODE_SLASH:
      return '/';
    default:
      return 0;
  }
}

// The scan code of a US character's key (0: none).
uint8_t ScanCodeOfCharacter(char c) {
  if (c == ' ') return 0x39;
  std::optional<uint16_t> key = KeyFromName(std::string(1, c));
  return key ? uint8_t(*key >> 8) : 0;
}

struct KeypadKey {
  SDL_Scancode code;
  uint8_t scanCode;
  bool navigation;  // without Num Lock: an extended key (Home, arrows, ...)
};

constexpr KeypadKey kKeypad[] = {
    {SDL_SCANCODE_KP_7, 0x47, true},         {SDL_SCANCODE_KP_8, 0x48, true},
    {SDL_SCANCODE_KP_9, 0x49, true},         {SDL_SCANCODE_KP_4, 0x4B, true},
    {SDL_SCANCODE_KP_5, 0x4C, false},        {SDL_SCANCODE_KP_6, 0x4D, true},
    {SDL_SCANCODE_KP_1, 0x4F, true},         {SDL_SCANCODE_KP_2, 0x50, true},
    {SDL_SCANCODE_KP_3, 0x51, true},         {SDL_SCANCODE_KP_0, 0x52, true},
    {SDL_SCANCODE_KP_PERIOD, 0x53, true},    {SDL_SCANCODE_KP_DIVIDE, 0x35, false},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37, false}, {SDL_SCANCODE_KP_MINUS, 0x4A, false},
    {SDL_SCANCODE_KP_PLUS, 0x4E, false},
};

struct ExtendedKey {
  SDL_Scancode code;
  uint8_t scanCode;
};

// The grey keys, reported as the plain keyboard functions see them (character 0).
constexpr ExtendedKey kExtended[] = {
    {SDL_SCANCODE_HOME, 0x47},   {SDL_SCANCODE_UP, 0x48},       {SDL_SCANCODE_PAGEUP, 0x49},
    {SDL_SCANCODE_LEFT, 0x4B},   {SDL_SCANCODE_RIGHT, 0x4D},    {SDL_SCANCODE_END, 0x4F},
    {SDL_SCANCODE_DOWN, 0x50},   {SDL_SCANCODE_PAGEDOWN, 0x51}, {SDL_SCANCODE_INSERT, 0x52},
    {SDL_SCANCODE_DELETE, 0x53},
};

uint16_t Word(uint8_t scanCode, uint8_t character) {
  return uint16_t(scanCode << 8 | character);
}

// F1-F10 are 3Bh-44h, with Shift 54h-5Dh, Ctrl 5Eh-67h, Alt 68h-71h; F11 and F12 are 85h and
// 86h, with Shift 87h/88h, Ctrl 89h/8Ah, Alt 8Bh/8Ch.
uint16_t FunctionKey(int index, uint16_t mod) {
  if (index < 10) {
    uint8_t base = (mod & KMOD_ALT)     ? 0x68
                   : (mod & KMOD_CTRL)  ? 0x5E
                   : (mod & KMOD_SHIFT) ? 0x54
                                        : 0x3B;
    return Word(uint8_t(base + index), 0);
  }
  uint8_t base = (mod & KMOD_ALT)     ? 0x8B
                 : (mod & KMOD_CTRL)  ? 0x89
                 : (mod & KMOD_SHIFT) ? 0x87
                                      : 0x85;
  return Word(uint8_t(base + index - 10), 0);
}

}  // namespace

KeyPress TranslateKeyDown(const SDL_Keysym& keysym) {
  const SDL_Scancode code = keysym.scancode;
  const uint16_t mod = keysym.mod;
  const bool ctrl = (mod & KMOD_CTRL) != 0;
  const bool shift = (mod & KMOD_SHIFT) != 0;
  switch (code) {
    case SDL_SCANCODE_ESCAPE:
      return {Word(0x01, 0x1B), 0};
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return {Word(0x1C, ctrl ? 0x0A : 0x0D), 0};
    case SDL_SCANCODE_BACKSPACE:
      return {Word(0x0E, ctrl ? 0x7F : 0x08), 0};
    case SDL_SCANCODE_TAB:
      return {Word(0x0F, shift ? 0x00 : 0x09), 0};
    case SDL_SCANCODE_SPACE:
      return {Word(0x39, 0x20), 0};
    default:
      break;
  }
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
    return {FunctionKey(code - SDL_SCANCODE_F1, mod), 0};
  for (const ExtendedKey& k : kExtended)
    if (k.code == code) return {Word(k.scanCode, 0), 0};
  for (const KeypadKey& k : kKeypad) {
    if (k.code != code) continue;
    if (k.navigation && !(mod & KMOD_NUM)) return {Word(k.scanCode, 0), 0};
    return {0, k.scanCode};
  }
  const char us = UsCharacterOf(code);
  if (us == 0) return {};
  const uint8_t scanCode = ScanCodeOfCharacter(us);
  if (mod & KMOD_LALT) return {Word(scanCode, 0), 0};  // Alt with a key: character 0
  if (ctrl && us >= 'a' && us <= 'z') return {Word(scanCode, uint8_t(us - 'a' + 1)), 0};
  return {0, scanCode};
}

std::optional<uint16_t> KeyOfText(const char* utf8, uint8_t scanCode) {
  if (!utf8 || utf8[0] < 0x20 || utf8[0] > 0x7E || utf8[1] != 0) return std::nullopt;
  const char c = utf8[0];
  return Word(scanCode ? scanCode : ScanCodeOfCharacter(c), uint8_t(c));
}

}  // namespace machine
