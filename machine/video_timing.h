// The beam of the emulated display: frames of lines at the current mode's rate, and where
// in each frame the display is enabled, blanked or in vertical retrace.
//
// A frame starts right after a vertical retrace and ends with the next one:
//   lines [0, firstVisible)                        blank (back porch)
//   lines [firstVisible, firstVisible + visible)   shown; the last fifth of each line is the
//                                                  horizontal blank
//   lines up to totalLines - retraceLines          blank (front porch)
//   the last retraceLines lines                    vertical retrace (blank too)
// Mode 13h and text mode run at 70 Hz with 449 lines (400 shown, 14 of retrace: 3.1% of
// the frame); the VBE modes at 60 Hz with the mode's rows shown among height x 525 / 480
// lines, 3% of them retrace. A mode set starts a new frame at its first line; retraces
// are counted from the machine's start across mode sets.
#pragma once

#include <cstdint>

namespace machine {

/// The line structure and rate of a mode's frames.
struct VideoTiming {
  uint32_t hz = 70;             ///< frames a second
  uint32_t totalLines = 449;    ///< lines of a frame, blank ones included
  uint32_t firstVisible = 21;   ///< blank lines after the retrace
  uint32_t visibleLines = 400;  ///< lines shown
  uint32_t retraceLines = 14;   ///< the frame's last lines, in vertical retrace
};

/// The timing of mode 13h and text mode (VBE false), or of a VBE mode with `height` rows.
VideoTiming TimingOfMode(bool vbe, uint16_t height);

/// Input status bit 3: vertical retrace.
constexpr uint8_t kStatusRetrace = 0x08;
/// Input status bit 0: the display is disabled (horizontal or vertical blank).
constexpr uint8_t kStatusDisplayDisabled = 0x01;

/// The retraces of the display over time: the timing in force and when it began.
class RetraceTimeline {
 public:
  /// A mode set at `now`: frames of `timing` from now on, the count of retraces kept.
  void Start(const VideoTiming& timing, uint64_t now);
  /// Retraces begun at or before `time` since the machine started.
  uint64_t RetracesBy(uint64_t time) const;
  /// When retrace `n` (counted from 1) begins; the start of the current timing for one
  /// that began before it.
  uint64_t RetraceStart(uint64_t n) const;
  /// When the first retrace after `time` begins.
  uint64_t NextRetraceStart(uint64_t time) const { return RetraceStart(RetracesBy(time) + 1); }
  /// Input status bits 3 and 0 at `time`.
  uint8_t StatusAt(uint64_t time) const;
  /// The timing in force.
  const VideoTiming& timing() const { return timing_; }

 private:
  // The frame since the timing began and the position within it in 1e-9 of a line.
  struct Position {
    uint64_t frame;
    uint32_t line;
    uint32_t withinLine;
  };
  Position PositionAt(uint64_t time) const;

  VideoTiming timing_{};
  uint64_t start_ = 0;           // when the current timing began
  uint64_t retracesBefore_ = 0;  // retraces begun before that
};

}  // namespace machine
