// Faults of the emulated PC: injected failures for tests, and the protection fault that
// ends a program which reaches outside a selector's limit.
#pragma once

#include <cstdint>
#include <string>

namespace machine {

// Failures a test can ask for; each one-shot flag clears itself when it fires.
struct Faults {
  bool refuseNextAllocation = false;    // the next global block allocation fails
  bool nextHugeNotContiguous = false;   // the next block over 64 KB gets a piece out of line
  bool noConventionalMemory = false;    // every conventional-memory allocation fails (sticky)
  bool failNextDescriptorCall = false;  // the next DPMI descriptor function sets carry
  bool failPhysicalMapping = false;     // every 0800h mapping fails (sticky)
  // The descriptor call (0000h, 000Bh, 000Ch) this many calls from now fails once:
  // 0 = the next one, as failNextDescriptorCall; -1 = none. Lets a test fail each call of a
  // sequence in turn.
  int failDescriptorCallAfter = -1;
};

// Called with a one-line message on a protection fault; must not return (it may throw).
using FaultHandler = void (*)(const std::string& message);

// The default handler prints the message on standard error and ends the program (exit 13).
[[noreturn]] void DefaultFaultHandler(const std::string& message);
void SetFaultHandler(FaultHandler handler);
[[noreturn]] void RaiseFault(const std::string& message);

// "general protection fault: selector 0087h offset 00012345h ..." as one line.
[[noreturn]] void ProtectionFault(uint16_t selector, uint32_t offset, uint32_t length,
                                  const char* reason);

}  // namespace machine
