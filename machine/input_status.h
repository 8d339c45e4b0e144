// Input status register 1 (port 3DAh): bit 3 is set during vertical retrace, bit 0 while
// the display is disabled (horizontal and vertical blanks), with the timing of the current
// mode (machine/video_timing.h). Other bits read 0.
//
// A read sees the beam at the clock's time, then moves the headless clock on by a small
// step, so a busy loop ends. A read that sees no retrace right after another that saw none
// is a program polling for the next one: the presenter brings the clock to its start
// (headless it jumps; a window sleeps until then). The first read that sees the retrace
// after one that did not is "a retrace wait": the presenter acts there.
#pragma once

#include <cstdint>

#include <glyf/machine/display/presenter.h>
#include <glyf/machine/video_timing.h>

namespace machine {

class Pc;
class Ports;

/// The input status port and the machine's retrace count.
class InputStatus : public MachineTime {
 public:
  /// The port of `pc`, with the timing of text mode until a mode set.
  explicit InputStatus(Pc& pc) : pc_(pc) {}
  /// Registers the handler of port 3DAh.
  void Attach(Ports& ports);
  /// A mode set: the mode's timing from now on.
  void SetTiming(const VideoTiming& timing);
  /// A read of port 3DAh, with its effects on the clock and the presenter.
  uint8_t Read();
  /// Retrace waits seen since the machine started.
  uint64_t retraceWaits() const { return retraceWaits_; }
  /// The beam's timeline.
  const RetraceTimeline& timeline() const { return timeline_; }

  uint64_t Now() override;
  void AdvanceTo(uint64_t time) override;
  uint64_t Retraces() override;
  uint64_t RetraceStart(uint64_t n) override { return timeline_.RetraceStart(n); }

 private:
  Pc& pc_;
  RetraceTimeline timeline_;
  bool lastSawDisplay_ = false;  // the previous read saw no retrace
  uint64_t retraceWaits_ = 0;
};

}  // namespace machine
