// The mouse driver (interrupt 33h, function in AX):
//   0000h reset: AX = FFFFh and BX = 3 buttons when installed (AX = 0 without a mouse);
//         cursor hidden, at the centre, limits of the whole virtual screen, counts cleared
//   0001h / 0002h show / hide: a counter, the cursor shows while it is 0 (starts at -1)
//   0003h BX = buttons (bit 0 left, 1 right, 2 middle), CX, DX = position
//   0004h set the position to CX, DX (kept within the limits)
//   0005h / 0006h for button BX: AX = buttons, BX = presses / releases since the last
//         call (then cleared), CX, DX = position at the last of them
//   0007h / 0008h horizontal / vertical limits CX to DX (either order)
//   000Bh CX, DX = motion in mickeys since the last call (signed 16-bit, then cleared)
// Positions are in the driver's virtual screen: 640 x 200 in mode 13h and in text mode,
// the mode's own size in VBE modes. So in mode 13h x is twice the pixel column.
// Motion: 8 mickeys each 8 virtual pixels across and each 4 rows down, the usual ratio.
//
// Events come from the presenter (the window's or the page's pointer, in the mode's
// pixels) and from the mouse script, which gives one event at each call that reports the
// mouse (0003h, 0005h, 0006h, 000Bh), so a reset or a show does not use one up.
#pragma once

#include <cstdint>
#include <deque>

#include <glyf/machine/mouse_script.h>
#include <glyf/machine/real_mode.h>

namespace machine {

class Pc;

/// The mouse driver and the pointing device behind it.
class MouseDriver {
 public:
  /// Buttons the device has.
  static constexpr int kButtons = 3;

  /// The driver of `pc`; `installed` false when the machine has no pointing device, and the
  /// events of a script (GLYF_MOUSE) to take one a call.
  MouseDriver(Pc& pc, bool installed, std::deque<MouseEvent> script);
  /// A call of interrupt 33h.
  void Interrupt(RealModeBlock& block);
  /// The pointer moved to a position in the current mode's pixels.
  void MoveTo(int x, int y);
  /// A button (0 left, 1 right, 2 middle) went down or up.
  void Button(int button, bool down);
  /// Where to draw the cursor, in the mode's pixels; false while it is hidden.
  bool CursorAt(int& x, int& y);
  /// True when the machine has a pointing device.
  bool installed() const { return installed_; }

 private:
  struct Counts {
    uint16_t count = 0;
    int x = 0, y = 0;
  };
  void Reset();
  void FollowMode();  // a new mode: the limits of its virtual screen
  void Clamp();
  void TakeScripted();

  Pc& pc_;
  bool installed_;
  std::deque<MouseEvent> script_;
  uint16_t mode_ = 0xFFFF;  // the mode the limits were set for
  int xScale_ = 1;          // virtual pixels per mode pixel across
  int screenWidth_ = 640, screenHeight_ = 200;
  int x_ = 320, y_ = 100;  // the position in virtual pixels
  // Where the device last was, in virtual pixels: motion counts past the limits too.
  int deviceX_ = 320, deviceY_ = 100;
  int minX_ = 0, maxX_ = 639, minY_ = 0, maxY_ = 199;
  uint8_t buttons_ = 0;
  int showCount_ = -1;
  int32_t mickeyX_ = 0, mickeyY_ = 0;
  Counts presses_[kButtons], releases_[kButtons];
};

}  // namespace machine
