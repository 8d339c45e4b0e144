// Which keys are held, from the make and break codes of the keyboard controller (port 60h
// while port 64h bit 0 says one waits), and the BIOS shift flags at 0040:0017h.
#pragma once

#include <cstdint>

namespace glyf {

/// True while the key of a scan code (01h Escape .. 58h F12; grey keys by their main
/// key's code) is held. Each call first drains the codes waiting at port 60h into the
/// library's table of held keys.
bool KeyHeld(uint8_t scanCode);

/// Forgets every key held (after a program took keys another way, say).
void ClearKeysHeld();

/// Bits of the BIOS shift flags (0040:0017h).
enum ShiftFlag : uint8_t {
  kRightShift = 0x01,  ///< right shift held
  kLeftShift = 0x02,   ///< left shift held
  kCtrl = 0x04,        ///< a ctrl key held
  kAlt = 0x08,         ///< an alt key held
  kScrollLock = 0x10,  ///< scroll lock on
  kNumLock = 0x20,     ///< num lock on
  kCapsLock = 0x40,    ///< caps lock on
  kInsert = 0x80,      ///< insert on
};

/// The BIOS shift flags (0040:0017h) in the low byte and 0040:0018h in the high byte, read
/// through a selector for segment 0040h; 0 when the host gives none.
uint16_t ShiftFlags();

}  // namespace glyf
