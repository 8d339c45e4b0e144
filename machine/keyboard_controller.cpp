#include <glyf/machine/keyboard_controller.h>

#include <glyf/machine/clock.h>
#include <glyf/machine/display/presenter.h>
#include <glyf/machine/pc.h>

namespace machine {

namespace {

constexpr uint16_t kDataPort = 0x60;
constexpr uint16_t kStatusPort = 0x64;
constexpr uint8_t kOutputFull = 0x01;
constexpr uint8_t kBreak = 0x80;

// Bits of 0040:0017h held while their key is down, by make code.
uint8_t HeldBit(uint8_t code) {
  switch (code) {
    case 0x36:
      return 0x01;  // right shift
    case 0x2A:
      return 0x02;  // left shift
    case 0x1D:
      return 0x04;  // ctrl
    case 0x38:
      return 0x08;  // alt
    default:
      return 0;
  }
}

// Bits of 0040:0017h that a press toggles (the locks and insert), by make code.
uint8_t ToggleBit(uint8_t code) {
  switch (code) {
    case 0x46:
      return 0x10;  // scroll lock
    case 0x45:
      return 0x20;  // num lock
    case 0x3A:
      return 0x40;  // caps lock
    case 0x52:
      return 0x80;  // insert
    default:
      return 0;
  }
}

// Bits of 0040:0018h held while their key is down: the left ctrl and alt, the locks and
// insert (the right ctrl and alt come with the prefix and are not kept there).
uint8_t Held2Bit(uint8_t code) {
  switch (code) {
    case 0x1D:
      return 0x01;
    case 0x38:
      return 0x02;
    case 0x46:
      return 0x10;
    case 0x45:
      return 0x20;
    case 0x3A:
      return 0x40;
    case 0x52:
      return 0x80;
    default:
      return 0;
  }
}

}  // namespace

void KeyboardController::Attach(Ports& ports) {
  ports.Register(
      kDataPort, [this] { return ReadData(); }, nullptr);
  ports.Register(
      kStatusPort, [this] { return ReadStatus(); }, nullptr);
}

void KeyboardController::Key(uint8_t scanCode, bool released, bool grey) {
  if (scanCode == 0 || scanCode >= kBreak) return;
  if (grey) Code(kGreyKeyPrefix);
  Code(released ? uint8_t(scanCode | kBreak) : scanCode);
}

void KeyboardController::Code(uint8_t code) {
  if (codes_.size() >= kCapacity) return;
  codes_.push_back(code);
  UpdateShiftFlags(code);
}

void KeyboardController::UpdateShiftFlags(uint8_t code) {
  const bool grey = prefix_;
  prefix_ = code == kGreyKeyPrefix;
  if (prefix_) return;
  uint8_t* bda = pc_.conventional()->data();
  const uint8_t make = code & ~kBreak;
  const bool released = code & kBreak;
  uint8_t& flags = bda[kShiftFlagsAddress];
  uint8_t& flags2 = bda[kShiftFlags2Address];
  if (grey && (make == 0x2A || make == 0x36)) return;  // the fake shifts of grey keys
  if (uint8_t bit = HeldBit(make)) flags = released ? flags & ~bit : flags | bit;
  if (uint8_t bit = ToggleBit(make); bit && !released && !(flags2 & Held2Bit(make)))
    flags ^= bit;  // a held lock key repeating its make code toggles once
  if (grey && (make == 0x1D || make == 0x38)) return;
  if (uint8_t bit = Held2Bit(make)) flags2 = released ? flags2 & ~bit : flags2 | bit;
}

uint8_t KeyboardController::ReadData() {
  if (!codes_.empty()) {
    last_ = codes_.front();
    codes_.pop_front();
  }
  pc_.clock.Advance(kPollStepNs);
  return last_;
}

uint8_t KeyboardController::ReadStatus() {
  if (codes_.empty()) pc_.keyboard.Poll();
  return codes_.empty() ? 0 : kOutputFull;
}

uint8_t MakeCodeOf(uint16_t key, bool& grey) {
  uint8_t scan = uint8_t(key >> 8);
  const uint8_t character = uint8_t(key);
  grey = character == kGreyKeyPrefix && scan != 0;
  if (scan == kGreyKeyPrefix) {  // the keypad's Enter and slash
    grey = true;
    return character == 0x0D ? 0x1C : character == 0x2F ? 0x35 : 0;
  }
  if (scan >= 0x85 && scan <= 0x86) return uint8_t(scan - 0x85 + 0x57);  // F11, F12
  if (scan >= 0x54 && scan <= 0x71) {
    // Shift, Ctrl and Alt with F1..F10 report their own words; the key is the F-key.
    return uint8_t(0x3B + (scan - 0x54) % 10);
  }
  if (scan >= 0x78 && scan <= 0x83) return uint8_t(scan - 0x76);  // Alt with 1..=
  return scan < 0x80 ? scan : 0;
}

}  // namespace machine
