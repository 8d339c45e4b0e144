// Real key presses in the window as the keyboard BIOS reports them, through the keyboard
// table shared with the page (pc_keys.h): SDL's scancodes are the keys' USB usage numbers.
// A key that types a character gets it from SDL's text input together with the scan code
// of the key press it came from.
#pragma once

#include <SDL.h>

#include <glyf/machine/display/pc_keys.h>

namespace machine {

// What a key press gives: a whole key word (Escape, Enter, arrows, F-keys, Ctrl or Alt with
// a letter), a scan code that waits for the press's text, or neither (a modifier alone).
KeyPress TranslateKeyDown(const SDL_Keysym& keysym);

}  // namespace machine
