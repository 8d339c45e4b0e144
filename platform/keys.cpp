/*
 * Both entry points go through replaceable pointers, so a program's own routine sees every
 * KeyReady and GetKey call, while the BIOS versions stay callable directly.
 */
#include <glyf/platform/keys.h>

#include <glyf/machine/pc.h>
#include <glyf/platform/dpmi.h>

namespace glyf {

KeyReadyFunction KeyReadyRoutine = BiosKeyReady;
GetKeyFunction GetKeyRoutine = BiosGetKey;

bool KeyReady() {
  return KeyReadyRoutine();
}
uint8_t GetKey() {
  return GetKeyRoutine();
}

void DescribeKeys(const char* text) {
  machine::ThePc().SetKeyHelp(text ? text : "");
}

bool BiosKeyReady() {
  RealModeRegisters r{};
  r.eax = 0x1100;
  SimulateInterrupt(0x16, r);
  // The BIOS sets the zero flag when no key waits.
  return (r.flags & kZeroFlag) == 0;
}

uint8_t BiosGetKey() {
  RealModeRegisters r{};
  r.eax = 0x0000;
  SimulateInterrupt(0x16, r);
  uint8_t character = uint8_t(r.eax);
  // For F1, AX is 3B00h: this call returns 0 and stores 003Bh, whose low byte 3Bh the next call
  // returns as a character.
  if (character != 0) return character;
  uint8_t scanCode = uint8_t(r.eax >> 8);
  RealModeRegisters back{};
  back.eax = 0x0500;
  back.ecx = scanCode;  // CL = the scan code as the character, CH = 0
  SimulateInterrupt(0x16, back);
  return 0;
}

void InstallKeyRoutines() {
  KeyReadyRoutine = BiosKeyReady;
  GetKeyRoutine = BiosGetKey;
}

}  // namespace glyf
