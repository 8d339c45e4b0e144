// Helpers of the card tests: the captured answers in tests/fixtures/vbe-s3, and calls of
// the video BIOS and the DAC ports as a real-mode program makes them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <glyf/machine/pc.h>
#include <glyf/machine/vga_card.h>

namespace glyf::test {

inline std::vector<uint8_t> Fixture(const std::string& name) {
  std::ifstream in(std::string(GLYF_FIXTURES_DIR) + "/vbe-s3/" + name, std::ios::binary);
  EXPECT_TRUE(in.good()) << "missing fixture " << name;
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline uint16_t Word(const std::vector<uint8_t>& bytes, size_t at) {
  return uint16_t(bytes[at] | bytes[at + 1] << 8);
}

// INT 10h with the given registers; the block as the BIOS left it.
inline machine::RealModeBlock Int10(machine::Pc& pc, uint16_t ax, uint16_t bx = 0, uint16_t cx = 0,
                                    uint16_t dx = 0, uint16_t es = 0, uint16_t di = 0) {
  machine::RealModeBlock b{};
  b.eax = ax;
  b.ebx = bx;
  b.ecx = cx;
  b.edx = dx;
  b.es = es;
  b.edi = di;
  pc.realMode.Call(0x10, b);
  return b;
}

inline machine::VgaCard& Card(machine::Pc& pc) {
  machine::VgaCard* card = machine::CardOf(pc);
  EXPECT_NE(card, nullptr);
  return *card;
}

}  // namespace glyf::test
