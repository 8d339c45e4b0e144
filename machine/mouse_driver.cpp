/*
 * Turns pointer events, live or scripted, into a position, button counts and motion that interrupt
 * 33h calls read back. Both sources go through MoveTo and Button, which work in virtual pixels. A
 * call first polls the presenter, may take one scripted event, then adopts the current screen
 * mode, so its function sees up-to-date state.
 */
#include <glyf/machine/mouse_driver.h>

#include <algorithm>
#include <utility>

#include <glyf/machine/pc.h>

namespace machine {

MouseDriver::MouseDriver(Pc& pc, bool installed, std::deque<MouseEvent> script)
    : pc_(pc), installed_(installed), script_(std::move(script)) {}

void MouseDriver::FollowMode() {
  const Frame frame = pc_.VisibleFrame();
  const uint16_t mode = frame.graphics ? frame.mode : 0x03;
  // Limits a program has set last until the mode changes; Reset forces a refresh by making mode_
  // FFFFh first.
  if (mode == mode_) return;
  mode_ = mode;
  if (frame.graphics && frame.mode != 0x13 && frame.width && frame.height) {
    screenWidth_ = frame.width;
    screenHeight_ = frame.height;
    xScale_ = 1;
  } else {
    screenWidth_ = 640;
    screenHeight_ = 200;
    // A 320-pixel-wide mode gives 2, so column 10 is virtual x 20.
    xScale_ = frame.graphics && frame.width ? 640 / frame.width : 1;
  }
  minX_ = 0;
  maxX_ = screenWidth_ - 1;
  minY_ = 0;
  maxY_ = screenHeight_ - 1;
  Clamp();
}

void MouseDriver::Reset() {
  mode_ = 0xFFFF;
  FollowMode();
  x_ = screenWidth_ / 2;
  y_ = screenHeight_ / 2;
  deviceX_ = x_;
  deviceY_ = y_;
  showCount_ = -1;
  mickeyX_ = mickeyY_ = 0;
  for (int b = 0; b < kButtons; ++b)
    presses_[b] = releases_[b] = Counts{};
}

void MouseDriver::Clamp() {
  x_ = std::clamp(x_, minX_, maxX_);
  y_ = std::clamp(y_, minY_, maxY_);
}

void MouseDriver::MoveTo(int x, int y) {
  FollowMode();
  const int vx = x * xScale_, vy = y;
  // 8 mickeys per 8 virtual pixels across, 8 per 4 rows down (two a row).
  mickeyX_ += vx - deviceX_;
  // Motion is measured from the unclamped device position, so it still counts while the cursor is
  // stopped at a limit.
  mickeyY_ += 2 * (vy - deviceY_);
  deviceX_ = vx;
  deviceY_ = vy;
  x_ = vx;
  y_ = vy;
  Clamp();
}

void MouseDriver::Button(int button, bool down) {
  if (button < 0 || button >= kButtons) return;
  const uint8_t bit = uint8_t(1 << button);
  // Only a change of state counts, so a repeated down adds no press.
  if (bool(buttons_ & bit) == down) return;
  buttons_ = down ? buttons_ | bit : buttons_ & ~bit;
  Counts& c = down ? presses_[button] : releases_[button];
  ++c.count;
  c.x = x_;
  c.y = y_;
}

bool MouseDriver::CursorAt(int& x, int& y) {
  if (!installed_ || showCount_ < 0) return false;
  x = x_ / xScale_;
  y = y_;
  return true;
}

void MouseDriver::TakeScripted() {
  if (script_.empty()) return;
  const MouseEvent& e = script_.front();
  // An event that is not yet due also holds back those queued behind it.
  if (e.retrace > pc_.inputStatus.Retraces()) return;
  if (e.kind == MouseEvent::Kind::Move)
    MoveTo(e.x, e.y);
  else
    Button(e.button, e.kind == MouseEvent::Kind::Down);
  script_.pop_front();
}

void MouseDriver::Interrupt(RealModeBlock& b) {
  if (!installed_) {
    if (b.ax() == 0x0000) b.set_bx(0);  // no driver: AX stays 0
    return;
  }
  pc_.presenter().PollEvents();
  const uint16_t function = b.ax();
  if (function == 0x0003 || function == 0x0005 || function == 0x0006 || function == 0x000B)
    TakeScripted();
  FollowMode();
  auto counts = [&](Counts* table) {
    // BX must be read before the count overwrites it; a button out of range reports zero count and
    // position.
    const uint16_t button = b.bx();
    Counts none;
    Counts& c = button < kButtons ? table[button] : none;
    b.set_ax(buttons_);
    b.set_bx(c.count);
    b.set_cx(uint16_t(c.x));
    b.set_dx(uint16_t(c.y));
    c.count = 0;
  };
  switch (b.ax()) {
    case 0x0000:
      Reset();
      b.set_ax(0xFFFF);
      b.set_bx(kButtons);
      break;
    case 0x0001:
      // Extra shows do not add up, but hides do: two hides from 0 need two shows.
      if (showCount_ < 0) ++showCount_;
      break;
    case 0x0002:
      --showCount_;
      break;
    case 0x0003:
      b.set_bx(buttons_);
      b.set_cx(uint16_t(x_));
      b.set_dx(uint16_t(y_));
      break;
    case 0x0004:
      // The device position stays as it was, so this adds no motion.
      x_ = int16_t(b.cx());
      y_ = int16_t(b.dx());
      Clamp();
      break;
    case 0x0005:
      counts(presses_);
      break;
    case 0x0006:
      counts(releases_);
      break;
    case 0x0007:
    case 0x0008: {
      int low = int16_t(b.cx()), high = int16_t(b.dx());
      // Clamp needs the lower limit first.
      if (low > high) std::swap(low, high);
      (b.ax() == 7 ? minX_ : minY_) = low;
      (b.ax() == 7 ? maxX_ : maxY_) = high;
      Clamp();
      break;
    }
    case 0x000B:
      b.set_cx(uint16_t(int16_t(mickeyX_)));
      b.set_dx(uint16_t(int16_t(mickeyY_)));
      mickeyX_ = mickeyY_ = 0;
      break;
    default:
      break;
  }
}

}  // namespace machine
