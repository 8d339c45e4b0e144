// Key presses as the keyboard BIOS reports them, for every presenter that has a keyboard
// (the window and the page): the scan code of the key's place on a PC keyboard in the high
// byte, the character in the low byte; extended keys (arrows, function keys) with character
// 0. A key is named by its place (its USB usage number, which SDL's scancodes are, or the
// name a page's key events give it); a key that types a character gets the character from
// the system's text (so that the user's keyboard layout applies) together with the scan
// code of its key.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace machine {

struct KeyPress {
  uint16_t key = 0;      // the BIOS key word, when the press gives one without text
  uint8_t scanCode = 0;  // otherwise the scan code to go with the text that follows
};

// The modifiers held with a key press.
struct KeyModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;  // the left Alt key (the right one may be AltGr, which types text)
  bool numLock = false;
};

// What a press of the key at `usage` gives: a whole key word (Escape, Enter, arrows, F-keys,
// Ctrl or Alt with a letter), a scan code that waits for the press's text, or neither (a
// modifier alone, a key the PC keyboard lacks).
KeyPress TranslateKeyDown(uint16_t usage, KeyModifiers modifiers);

// The BIOS key word of typed text (one printable ASCII character); `scanCode` 0 takes the
// character's own key on a US keyboard. Nothing for other text.
std::optional<uint16_t> KeyOfText(const char* utf8, uint8_t scanCode);

// The usage number of a key by the name a page's key events give its place ("KeyA",
// "ArrowDown", "Numpad7"); 0 for a name the PC keyboard has no key for.
uint16_t UsageOfCode(std::string_view code);

/// The make code of the key at `usage` for port 60h, modifiers and locks too, with whether
/// it is a grey key (sent after the E0h prefix); 0 for a key the PC keyboard lacks.
uint8_t MakeCodeOfUsage(uint16_t usage, bool& grey);

}  // namespace machine
