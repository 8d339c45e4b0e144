/*
 * Turns the machine clock's nanoseconds into the BIOS tick count and midnight flag in conventional
 * memory. A read that touches those bytes and interrupt 1Ah both go through Refresh, which writes
 * the values first and then steps the clock. Two day counters, not the flag byte, decide whether a
 * rollover is still to be reported.
 */
#include <glyf/machine/bios_clock.h>

#include <glyf/machine/clock.h>
#include <glyf/machine/pc.h>

namespace machine {

namespace {

constexpr uint64_t kNsPerSecond = 1000000000;
constexpr uint64_t kTicksPer10000Seconds = 182065;  // 18.2065 ticks a second

void PutLong(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i)
    at[i] = uint8_t(value >> (8 * i));
}

}  // namespace

uint64_t TicksAt(uint64_t ns) {
  // floor(ns x 182065 / 1e13) without overflow: whole seconds and the rest apart.
  const uint64_t seconds = ns / kNsPerSecond, rest = ns % kNsPerSecond;
  const uint64_t scaled = seconds * kTicksPer10000Seconds;
  const uint64_t whole = scaled / 10000, left = scaled % 10000;
  // At 1.5 s, whole is 18 and left is 2065, so the second term adds floor(9.30975) = 9, giving 27.
  // Its numerator stays below 2e14, well inside 64 bits.
  return whole + (left * kNsPerSecond + rest * kTicksPer10000Seconds) / (10000 * kNsPerSecond);
}

void BiosClock::Refresh() {
  pc_.presenter().Polled();  // the presenter decides whether the clock follows real time
  const uint64_t ticks = TicksAt(pc_.clock.Now());
  uint8_t* bda = pc_.conventional()->data();
  PutLong(bda + kTickCountAddress, uint32_t(ticks % kTicksPerDay));
  days_ = ticks / kTicksPerDay;
  bda[kMidnightFlagAddress] = days_ > daysReported_ ? 1 : 0;
  pc_.clock.Advance(kPollStepNs);
}

void BiosClock::Interrupt(RealModeBlock& b) {
  if (b.ah() != 0x00) return;
  Refresh();
  const uint8_t* bda = pc_.conventional()->data();
  const uint32_t count =
      uint32_t(bda[kTickCountAddress]) | uint32_t(bda[kTickCountAddress + 1]) << 8 |
      uint32_t(bda[kTickCountAddress + 2]) << 16 | uint32_t(bda[kTickCountAddress + 3]) << 24;
  b.set_cx(uint16_t(count >> 16));
  b.set_dx(uint16_t(count));
  b.set_al(bda[kMidnightFlagAddress]);
  // The flag is reported once per rollover.
  daysReported_ = days_;
  // Clearing the byte alone would not last, as the next Refresh rebuilds it from the day counters.
  pc_.conventional()->data()[kMidnightFlagAddress] = 0;
}

uint8_t* ConventionalMemory::Host(uint32_t offset, uint32_t length, Access access) {
  // True when the range overlaps bytes 46Ch to 470h; the 64-bit sum cannot wrap.
  if ((uint8_t(access) & uint8_t(Access::Read)) && offset < kMidnightFlagAddress + 1 &&
      uint64_t(offset) + length > kTickCountAddress)
    clock_.Refresh();
  return RamRegion::Host(offset, length, access);
}

}  // namespace machine
