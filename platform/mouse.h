// The mouse through its driver (interrupt 33h, reached with the simulate-interrupt
// service). Positions are the driver's: in its virtual screen, which is 640 x 200 in mode
// 13h (x is twice the pixel column there) and the mode's own size in VBE modes.
#pragma once

#include <cstdint>

namespace glyf {

/// Button bits of MouseStatus::buttons.
constexpr uint16_t kMouseLeft = 0x01;
/// The right button's bit.
constexpr uint16_t kMouseRight = 0x02;
/// The middle button's bit.
constexpr uint16_t kMouseMiddle = 0x04;

/// Where the mouse is and which buttons are down.
struct MouseStatus {
  int16_t x = 0;         ///< column in the driver's virtual screen
  int16_t y = 0;         ///< row in the driver's virtual screen
  uint16_t buttons = 0;  ///< kMouseLeft, kMouseRight and kMouseMiddle bits
};

/// Presses or releases of one button since the last ask, and where the last was.
struct ButtonCount {
  uint16_t count = 0;    ///< presses or releases since the last ask
  int16_t x = 0;         ///< column of the last of them
  int16_t y = 0;         ///< row of the last of them
  uint16_t buttons = 0;  ///< the buttons down now
};

/// Motion in mickeys since the last ask (8 each 8 columns across, 8 each 4 rows down).
struct MouseMotionCount {
  int16_t x = 0;  ///< across, positive to the right
  int16_t y = 0;  ///< down, positive downwards
};

/// Resets the driver (0000h): the number of buttons, 0 when there is no mouse. Hides the
/// cursor, centres it and sets the limits to the whole screen of the current mode.
int MouseReset();
/// Shows the cursor (0001h); the driver counts shows and hides.
void ShowMouse();
/// Hides the cursor (0002h); as many shows are needed to show it again.
void HideMouse();
/// The position and buttons (0003h); all zero without a mouse.
MouseStatus MouseState();
/// Moves the cursor (0004h), kept within the limits.
void SetMousePosition(int x, int y);
/// Keeps the cursor within [minX, maxX] x [minY, maxY] (0007h, 0008h).
void SetMouseLimits(int minX, int minY, int maxX, int maxY);
/// Motion since the last call (000Bh).
MouseMotionCount MouseMotion();
/// Presses of button 0 left, 1 right, 2 middle since the last ask (0005h).
ButtonCount ButtonPresses(int button);
/// Releases of a button since the last ask (0006h).
ButtonCount ButtonReleases(int button);

}  // namespace glyf
