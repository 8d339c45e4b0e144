// The keyboard controller (ports 60h and 64h) and the BIOS shift flags. Every key press and
// release reaches it as a make or break code (break = make | 80h, grey keys after an E0h
// prefix). The codes wait in order, one at a time at port 60h: port 64h bit 0 (output
// buffer full) is set while one waits, and a read of port 60h takes it and brings the next.
// The queue is long, so a program that polls loses none. Like the interrupt 9 handler, the
// controller keeps the shift flags at 0040:0017h and 0040:0018h from the codes it gets.
//
// A read of port 64h with nothing waiting asks the presenter for input that arrived and
// steps the headless clock on, as the keyboard BIOS's polls do.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

namespace machine {

class Pc;
class Ports;

/// Linear addresses of the BIOS shift flags.
constexpr uint32_t kShiftFlagsAddress = 0x417;
constexpr uint32_t kShiftFlags2Address = 0x418;

/// The prefix byte sent before the codes of grey keys.
constexpr uint8_t kGreyKeyPrefix = 0xE0;

/// Ports 60h and 64h, and the shift flags they keep.
class KeyboardController {
 public:
  /// The most codes kept waiting; more are dropped as a full buffer drops them.
  static constexpr size_t kCapacity = 4096;

  /// The controller of `pc`.
  explicit KeyboardController(Pc& pc) : pc_(pc) {}
  /// Registers the handlers of ports 60h and 64h.
  void Attach(Ports& ports);
  /// A key's make (`released` false) or break code arrives; grey keys give their prefix.
  void Key(uint8_t scanCode, bool released, bool grey = false);
  /// One byte arrives as it is (a prefix, or a code of a caller's own).
  void Code(uint8_t code);
  /// Codes waiting.
  size_t Waiting() const { return codes_.size(); }
  /// A read of port 60h: the code waiting (it is taken), or the last one again.
  uint8_t ReadData();
  /// A read of port 64h: bit 0 set while a code waits.
  uint8_t ReadStatus();

 private:
  void UpdateShiftFlags(uint8_t code);

  Pc& pc_;
  std::deque<uint8_t> codes_;
  uint8_t last_ = 0;
  bool prefix_ = false;  // the previous code was E0h
};

/// The make code of a BIOS key word (its scan code), with whether it is a grey key; 0 for
/// a word without one of a PC keyboard's keys.
uint8_t MakeCodeOf(uint16_t key, bool& grey);

}  // namespace machine
