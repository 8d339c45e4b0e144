#include <glyf/platform/key_state.h>

#include <glyf/platform/bios_data.h>
#include <glyf/platform/runtime.h>

namespace glyf {

namespace {

constexpr uint16_t kDataPort = 0x60;
constexpr uint16_t kStatusPort = 0x64;
constexpr uint8_t kOutputFull = 0x01;
constexpr uint8_t kBreak = 0x80;
constexpr uint8_t kGreyPrefix = 0xE0;
constexpr uint32_t kShiftFlagsOffset = 0x17;
// More codes than this in one drain are left for the next call, so a stuck controller
// cannot hold the program.
constexpr int kMostCodesADrain = 256;

bool held[128];

void Drain() {
  for (int i = 0; i < kMostCodesADrain && (InPort(kStatusPort) & kOutputFull); ++i) {
    const uint8_t code = InPort(kDataPort);
    if (code == kGreyPrefix) continue;  // the grey key's own code follows
    held[code & ~kBreak] = !(code & kBreak);
  }
}

}  // namespace

bool KeyHeld(uint8_t scanCode) {
  Drain();
  return scanCode < 128 && held[scanCode];
}

void ClearKeysHeld() {
  Drain();
  for (bool& key : held)
    key = false;
}

uint16_t ShiftFlags() {
  const uint8_t* flags = BiosDataBytes(kShiftFlagsOffset, 2);
  if (!flags) return 0;
  return uint16_t(flags[0] | flags[1] << 8);
}

}  // namespace glyf
