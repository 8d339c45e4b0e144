/*
 * Answers reads of port 3DAh from the beam's timeline, and lets the presenter pace a program that
 * polls for the retrace.
 */
#include <glyf/machine/input_status.h>

#include <glyf/machine/pc.h>

namespace machine {

namespace {
constexpr uint16_t kInputStatusPort = 0x3DA;
}  // namespace

void InputStatus::Attach(Ports& ports) {
  ports.Register(
      kInputStatusPort, [this] { return Read(); }, nullptr);
}

void InputStatus::SetTiming(const VideoTiming& timing) {
  timeline_.Start(timing, pc_.clock.Now());
}

uint8_t InputStatus::Read() {
  Presenter& presenter = pc_.presenter();
  uint8_t status = timeline_.StatusAt(pc_.clock.Now());
  if (!(status & kStatusRetrace) && lastSawDisplay_) {
    presenter.WaitUntil(timeline_.NextRetraceStart(pc_.clock.Now()));
    // The wait may have moved the clock, so the status is taken again.
    status = timeline_.StatusAt(pc_.clock.Now());
  }
  const bool retrace = status & kStatusRetrace;
  // Only the change from display to retrace counts, so many reads within one retrace are a single
  // wait.
  if (retrace && lastSawDisplay_) {
    ++retraceWaits_;
    presenter.RetraceWait();
  }
  lastSawDisplay_ = !retrace;
  pc_.clock.Advance(kPollStepNs);
  return status;
}

uint64_t InputStatus::Now() {
  return pc_.clock.Now();
}

void InputStatus::AdvanceTo(uint64_t time) {
  pc_.clock.AdvanceTo(time);
}

uint64_t InputStatus::Retraces() {
  return timeline_.RetracesBy(pc_.clock.Now());
}

}  // namespace machine
