// The VGA DAC and the miscellaneous output register, as their ports behave:
//   3C6h  pixel mask: reads back what was written, FFh after power-on
//   3C7h  write: read index = value, write index = value + 1, component 0, state "read";
//         read: the DAC state, 3 after a read index was set, 0 after a write index
//   3C8h  write: write index = value, component 0, state "write"; read: the write index
//   3C9h  data: one component per access, red, green, blue; after the third the index in
//         use steps to the next entry (wrapping from 255 to 0). Writes keep the low 6 bits
//         and land at once, so an interrupted triple leaves its first components written.
//         Reads come from the read index, writes go to the write index, whatever the state.
//   3C2h  miscellaneous output (write), read back at 3CCh
#pragma once

#include <array>
#include <cstdint>

namespace machine {

class Ports;

using DacTable = std::array<uint8_t, 768>;

// The standard VGA default palette that every 256-colour mode set loads.
const DacTable& DefaultPalette();
// The 64-colour table (rgbRGB bits) that a text mode set loads into entries 0 to 63.
const std::array<uint8_t, 192>& TextModePalette();

class VgaDac {
 public:
  VgaDac();
  // Registers the handlers of ports 3C2h, 3C6h to 3C9h and 3CCh.
  void Attach(Ports& ports);

  uint8_t ReadData();
  void WriteData(uint8_t value);
  void SetReadIndex(uint8_t index);
  void SetWriteIndex(uint8_t index);

  // What a mode set loads: all 256 entries for graphics, entries 0 to 63 for text.
  void LoadGraphicsPalette();
  void LoadTextPalette();

  const DacTable& entries() const { return entries_; }
  DacTable& entries() { return entries_; }
  uint8_t pixelMask() const { return pixelMask_; }
  uint8_t miscOutput() const { return miscOutput_; }

 private:
  DacTable entries_{};
  uint8_t readIndex_ = 0;
  uint8_t writeIndex_ = 0;
  uint8_t component_ = 0;  // 0 red, 1 green, 2 blue, shared by reads and writes
  uint8_t state_ = 0;      // 3 after a read index was set, 0 after a write index
  uint8_t pixelMask_ = 0xFF;
  uint8_t miscOutput_ = 0x67;  // colour text mode
};

}  // namespace machine
