// The keyboard BIOS (interrupt 16h): a 15-key buffer and functions 00h/10h (wait and
// read), 01h/11h (peek, zero flag set when empty), 02h and 12h (shift flags, kept at 0040:0017h and
// 0018h) and 05h (store a key). The plain functions 00h and 01h hide the enhanced keyboard: they
// drop keys that only an enhanced keyboard sends (scan codes above 84h) and report grey keys
// (character E0h) with character 00h. When a program waits with the buffer empty, the presenter
// supplies the next key (a window's key press, or the next scripted key after a PNG frame). A poll
// (01h, 11h) with the buffer empty asks the presenter for a key that arrived and steps the
// headless clock on, as a port read does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

#include <glyf/machine/real_mode.h>

namespace machine {

class Pc;

class KeyboardBios {
 public:
  static constexpr size_t kCapacity = 15;

  explicit KeyboardBios(Pc& pc) : pc_(pc) {}
  void Interrupt(RealModeBlock& block);
  bool Store(uint16_t key);  // false when the buffer is full
  size_t Queued() const { return buffer_.size(); }
  /// Asks the presenter for a key that arrived (stored as interrupt 9 would) and steps the
  /// headless clock on, as a port read does.
  void Poll();

 private:
  bool PeekPlain(uint16_t& key);  // drops enhanced-only keys on the way
  uint16_t WaitForKey();

  Pc& pc_;
  std::deque<uint16_t> buffer_;
};

}  // namespace machine
