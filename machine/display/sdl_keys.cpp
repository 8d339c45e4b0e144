#include <glyf/machine/display/sdl_keys.h>

namespace machine {

KeyPress TranslateKeyDown(const SDL_Keysym& keysym) {
  const uint16_t mod = keysym.mod;
  KeyModifiers modifiers;
  modifiers.shift = (mod & KMOD_SHIFT) != 0;
  modifiers.ctrl = (mod & KMOD_CTRL) != 0;
  modifiers.numLock = (mod & KMOD_NUM) != 0;
  // The function keys take either Alt; with other keys the right one may be AltGr, typing.
  const bool function = keysym.scancode >= SDL_SCANCODE_F1 && keysym.scancode <= SDL_SCANCODE_F12;
  modifiers.alt = (mod & (function ? KMOD_ALT : KMOD_LALT)) != 0;
  return TranslateKeyDown(uint16_t(keysym.scancode), modifiers);
}

}  // namespace machine
