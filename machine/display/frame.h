// What the display shows now: the card's visible frame in its current mode.
#pragma once

#include <array>
#include <cstdint>

namespace machine {

struct Frame {
  bool graphics = false;            // false in text mode (nothing to picture)
  uint16_t mode = 0x03;             // the BIOS or VBE mode number (without bits 14 and 15)
  uint16_t width = 0;               // visible pixels per row
  uint16_t height = 0;              // visible rows
  uint32_t pitch = 0;               // bytes from one row to the next in video memory
  const uint8_t* pixels = nullptr;  // first visible pixel in video memory; the card keeps
                                    // (height - 1) × pitch + width bytes readable from it
  std::array<uint8_t, 768> dac{};   // the DAC, 6-bit red, green, blue per entry
  double pixelAspect = 1.0;         // width / height of one pixel on the monitor (mode 13h: 5/6)
};

}  // namespace machine
