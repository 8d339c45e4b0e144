// The clock of the emulated PC, in nanoseconds since the machine started. In a window it
// follows real time. Headless it is virtual: it stands still until the program waits or
// polls (a port read, a tick-count read, a retrace or key wait moves it), so every headless
// run takes the same steps and never waits longer than the work needs.
#pragma once

#include <chrono>
#include <cstdint>

namespace machine {

/// How far one read of a status port or of the tick count moves the virtual clock (1 µs).
constexpr uint64_t kPollStepNs = 1000;

/// The machine's time: virtual (headless) or following real time (a window).
class Clock {
 public:
  /// Nanoseconds since the machine started; never goes back.
  uint64_t Now() const;
  /// Follows real time from now on (true) or stands still between steps (false); the time
  /// reached so far is kept.
  void SetRealTime(bool realTime);
  /// True while the clock follows real time.
  bool realTime() const { return realTime_; }
  /// Moves a virtual clock forward by `ns`; a real-time clock is left alone.
  void Advance(uint64_t ns);
  /// Moves a virtual clock forward to `time` (never back); a real-time clock is left alone.
  void AdvanceTo(uint64_t time);

 private:
  using Steady = std::chrono::steady_clock;
  bool realTime_ = false;
  uint64_t virtualNs_ = 0;
  Steady::time_point origin_{};  // real time at which Now() was 0
};

}  // namespace machine
