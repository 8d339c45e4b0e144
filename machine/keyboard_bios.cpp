#include <glyf/machine/keyboard_bios.h>

#include <glyf/machine/display/presenter.h>
#include <glyf/machine/keyboard_controller.h>
#include <glyf/machine/pc.h>

namespace machine {

namespace {

constexpr uint8_t kGreyPrefix = 0xE0;

// Keys only an enhanced keyboard sends (F11, F12 and the like); the grey keypad Enter and
// slash come with scan code E0h instead and are kept.
bool EnhancedOnly(uint16_t key) {
  return (key >> 8) > 0x84 && (key >> 8) != kGreyPrefix;
}

// What the plain functions report: grey keys (character E0h) with character 00h, and the
// keypad's grey Enter and slash (scan code E0h) as the main keys.
uint16_t Plain(uint16_t key) {
  if ((key >> 8) == kGreyPrefix) return key == 0xE00D ? 0x1C0D : key == 0xE02F ? 0x352F : key;
  return (key & 0xFF) == kGreyPrefix && (key >> 8) ? key & 0xFF00 : key;
}

}  // namespace

bool KeyboardBios::Store(uint16_t key) {
  if (buffer_.size() >= kCapacity) return false;
  buffer_.push_back(key);
  return true;
}

bool KeyboardBios::PeekPlain(uint16_t& key) {
  while (!buffer_.empty() && EnhancedOnly(buffer_.front()))
    buffer_.pop_front();
  if (buffer_.empty()) return false;
  key = Plain(buffer_.front());
  return true;
}

uint16_t KeyboardBios::WaitForKey() {
  return pc_.presenter().WaitForKey();
}

void KeyboardBios::Poll() {
  // Stored as interrupt 9 stores it: a full buffer drops the key (a program polling only
  // port 60h never empties it).
  if (std::optional<uint16_t> key = pc_.presenter().PollKey()) Store(*key);
  pc_.clock.Advance(kPollStepNs);  // like a port read: a loop polling the keyboard ends
}

void KeyboardBios::Interrupt(RealModeBlock& b) {
  uint16_t key = 0;
  switch (b.ah()) {
    case 0x00:  // wait for a key and read it
      while (!PeekPlain(key))
        buffer_.push_back(WaitForKey());
      buffer_.pop_front();
      b.set_ax(key);
      break;
    case 0x10:  // enhanced read
      if (buffer_.empty()) buffer_.push_back(WaitForKey());
      b.set_ax(buffer_.front());
      buffer_.pop_front();
      break;
    case 0x01:  // key waiting?
      if (buffer_.empty()) Poll();
      if (PeekPlain(key)) {
        b.set_ax(key);
        b.flags &= ~kZeroFlag;
      } else {
        b.flags |= kZeroFlag;
      }
      break;
    case 0x11:  // enhanced key waiting?
      if (buffer_.empty()) Poll();
      if (!buffer_.empty()) {
        b.set_ax(buffer_.front());
        b.flags &= ~kZeroFlag;
      } else {
        b.flags |= kZeroFlag;
      }
      break;
    case 0x02:  // shift flags
      b.set_al(pc_.conventional()->data()[kShiftFlagsAddress]);
      break;
    case 0x12: {  // extended shift flags: AH from 0018h with the right ctrl and alt
      const uint8_t* bda = pc_.conventional()->data();
      const uint8_t flags = bda[kShiftFlagsAddress], flags2 = bda[kShiftFlags2Address];
      uint8_t high = flags2 & 0x73;                          // left ctrl, left alt, the locks held
      if ((flags & 0x04) && !(flags2 & 0x01)) high |= 0x04;  // a right ctrl held
      if ((flags & 0x08) && !(flags2 & 0x02)) high |= 0x08;  // a right alt held
      b.set_al(flags);
      b.set_ah(high);
      break;
    }
    case 0x05:  // store CH scan code, CL character
      b.set_al(Store(b.cx()) ? 0 : 1);
      break;
    default:
      break;
  }
}

}  // namespace machine
