/*
 * Gives machine time either from a counter that moves only when advanced or from the steady
 * clock's distance to an origin. Advance and AdvanceTo do nothing in real time.
 */
#include <glyf/machine/clock.h>

namespace machine {

uint64_t Clock::Now() const {
  if (!realTime_) return virtualNs_;
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::nanoseconds>(Steady::now() - origin_);
  return uint64_t(elapsed.count());
}

void Clock::SetRealTime(bool realTime) {
  if (realTime == realTime_) return;
  // Read before the flag changes, because Now picks its source by it; time then continues from
  // this value.
  const uint64_t now = Now();
  realTime_ = realTime;
  if (realTime)
    origin_ = Steady::now() - std::chrono::nanoseconds(now);
  else
    virtualNs_ = now;
}

void Clock::Advance(uint64_t ns) {
  if (!realTime_) virtualNs_ += ns;
}

void Clock::AdvanceTo(uint64_t time) {
  if (!realTime_ && time > virtualNs_) virtualNs_ = time;
}

}  // namespace machine
