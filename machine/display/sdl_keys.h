// Real key presses as the keyboard BIOS reports them: the scan code of the key's place on
// a PC keyboard in the high byte, the character in the low byte; extended keys (arrows,
// function keys) with character 0. A key that types a character gets it from SDL's text
// input (so that the user's keyboard layout applies) together with the scan code of the
// key press it came from.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>

namespace machine {

struct KeyPress {
  uint16_t key = 0;      // the BIOS key word, when the press gives one without text
  uint8_t scanCode = 0;  // otherwise the scan code to go with the text that follows
};

// What a key press gives: a whole key word (Escape, Enter, arrows, F-keys, Ctrl or Alt with
// a letter), a scan code that waits for the press's text, or neither (a modifier alone).
KeyPress TranslateKeyDown(const SDL_Keysym& keysym);

// The BIOS key word of typed text (one printable ASCII character); `scanCode` 0 takes the
// character's own key on a US keyboard. Nothing for other text.
std::optional<uint16_t> KeyOfText(const char* utf8, uint8_t scanCode);

}  // namespace machine
