// The BIOS tick count: 18.2065 ticks a second since the machine started, kept as a 32-bit
// count at 0040:006Ch that rolls over to 0 at 1800B0h ticks (a day), when the midnight flag
// at 0040:0070h becomes 1. Interrupt 1Ah, AH = 00h, returns the count in CX:DX (high word
// in CX) and the flag in AL, and clears the flag.
//
// The count in memory is brought up to date whenever a program reads it (conventional
// memory reports reads of those bytes) or asks interrupt 1Ah; either moves the headless
// clock on by the same small step as a port read, so a loop polling the count ends.
#pragma once

#include <cstdint>

#include <glyf/machine/linear_memory.h>
#include <glyf/machine/real_mode.h>

namespace machine {

class Pc;

/// Ticks in a day: the count rolls over to 0 here.
constexpr uint32_t kTicksPerDay = 0x1800B0;
/// Where the tick count lives in conventional memory (0040:006Ch) and the midnight flag
/// (0040:0070h).
constexpr uint32_t kTickCountAddress = 0x46C;
constexpr uint32_t kMidnightFlagAddress = 0x470;

/// Ticks since the start at `ns` nanoseconds: floor(ns x 18.2065 / 1e9), not rolled over.
uint64_t TicksAt(uint64_t ns);

/// The tick count and interrupt 1Ah.
class BiosClock {
 public:
  /// The clock of `pc`.
  explicit BiosClock(Pc& pc) : pc_(pc) {}
  /// Interrupt 1Ah (AH = 00h; other functions leave the registers as they were).
  void Interrupt(RealModeBlock& block);
  /// Writes the count and the midnight flag into the BIOS data area at the clock's time,
  /// then steps the headless clock on.
  void Refresh();

 private:
  Pc& pc_;
  uint64_t days_ = 0;          // rollovers by the last refresh
  uint64_t daysReported_ = 0;  // rollovers already reported by AH = 00h
};

/// Conventional memory that brings the tick count up to date before a read of it.
class ConventionalMemory : public RamRegion {
 public:
  /// `size` bytes at linear 0, zero-filled, refreshing the count through `clock`.
  ConventionalMemory(uint32_t size, BiosClock& clock) : RamRegion(0, size, 0), clock_(clock) {}
  uint8_t* Host(uint32_t offset, uint32_t length, Access access) override;

 private:
  BiosClock& clock_;
};

}  // namespace machine
