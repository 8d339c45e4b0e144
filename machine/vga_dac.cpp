/*
 * Answers the DAC ports from a table of 768 bytes, three to an entry. Attach hands the ports
 * lambdas that hold this object's address, so it must stay in place while they can be called. An
 * index is set first, then data accesses step through the components.
 */
#include <glyf/machine/vga_dac.h>

#include <algorithm>

#include <glyf/machine/ports.h>

namespace machine {

VgaDac::VgaDac() {
  LoadTextPalette();  // power-on: text mode 3, the rest of the table dark
}

void VgaDac::Attach(Ports& ports) {
  ports.Register(
      0x3C2, [] { return uint8_t(0xFF); }, [this](uint8_t v) { miscOutput_ = v; });
  ports.Register(
      0x3CC, [this] { return miscOutput_; }, nullptr);
  ports.Register(
      0x3C6, [this] { return pixelMask_; }, [this](uint8_t v) { pixelMask_ = v; });
  ports.Register(
      0x3C7, [this] { return state_; }, [this](uint8_t v) { SetReadIndex(v); });
  ports.Register(
      0x3C8, [this] { return writeIndex_; }, [this](uint8_t v) { SetWriteIndex(v); });
  ports.Register(
      0x3C9, [this] { return ReadData(); }, [this](uint8_t v) { WriteData(v); });
}

void VgaDac::SetReadIndex(uint8_t index) {
  readIndex_ = index;
  writeIndex_ = uint8_t(index + 1);
  component_ = 0;
  state_ = 3;
}

void VgaDac::SetWriteIndex(uint8_t index) {
  writeIndex_ = index;
  component_ = 0;
  state_ = 0;
}

uint8_t VgaDac::ReadData() {
  // The highest place is blue of entry 255: 255 * 3 + 2 = 767, the last byte.
  uint8_t value = entries_[readIndex_ * 3u + component_];
  if (++component_ == 3) {
    component_ = 0;
    ++readIndex_;  // uint8_t: 255 wraps to 0
  }
  return value;
}

void VgaDac::WriteData(uint8_t value) {
  entries_[writeIndex_ * 3u + component_] = uint8_t(value & 0x3F);
  // The count is shared with ReadData: after one write, a read takes green and the next write
  // lands on blue.
  if (++component_ == 3) {
    component_ = 0;
    ++writeIndex_;
  }
}

void VgaDac::LoadGraphicsPalette() {
  entries_ = DefaultPalette();
}

void VgaDac::LoadTextPalette() {
  const auto& text = TextModePalette();
  // Copies 192 bytes; entries 64 to 255 keep their colours.
  std::copy(text.begin(), text.end(), entries_.begin());
}

}  // namespace machine
