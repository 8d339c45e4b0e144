#include <glyf/machine/video_timing.h>

namespace machine {

namespace {

constexpr uint64_t kNsPerSecond = 1000000000;
constexpr uint32_t kHorizontalBlankFrom = 800000000;  // the last fifth of a line, in 1e-9

}  // namespace

VideoTiming TimingOfMode(bool vbe, uint16_t height) {
  if (!vbe || height == 0) return VideoTiming{};
  VideoTiming t;
  t.hz = 60;
  t.visibleLines = height;
  t.totalLines = (uint32_t(height) * 525 + 240) / 480;
  t.retraceLines = t.totalLines * 3 / 100 ? t.totalLines * 3 / 100 : 1;
  t.firstVisible = (t.totalLines - t.visibleLines - t.retraceLines) / 2;
  return t;
}

void RetraceTimeline::Start(const VideoTiming& timing, uint64_t now) {
  retracesBefore_ = RetracesBy(now);
  timing_ = timing;
  start_ = now;
}

RetraceTimeline::Position RetraceTimeline::PositionAt(uint64_t time) const {
  // Frames passed, scaled by 1e9: (time - start) s x hz.
  const uint64_t scaled = (time > start_ ? time - start_ : 0) * timing_.hz;
  const uint64_t withinFrame = scaled % kNsPerSecond;  // 1e-9 of a frame
  const uint64_t lines = withinFrame * timing_.totalLines;
  return Position{scaled / kNsPerSecond, uint32_t(lines / kNsPerSecond),
                  uint32_t(lines % kNsPerSecond)};
}

uint64_t RetraceTimeline::RetracesBy(uint64_t time) const {
  if (time < start_) return retracesBefore_;
  const Position p = PositionAt(time);
  const bool inRetrace = p.line >= timing_.totalLines - timing_.retraceLines;
  return retracesBefore_ + p.frame + (inRetrace ? 1 : 0);
}

uint64_t RetraceTimeline::RetraceStart(uint64_t n) const {
  if (n <= retracesBefore_) return start_;
  // Retrace n ends frame f = n - retracesBefore - 1 of this timing: it begins at line
  // f x total + (total - retrace), the first nanosecond at or after that point.
  const uint64_t f = n - retracesBefore_ - 1;
  const uint64_t total = timing_.totalLines, hz = timing_.hz;
  const uint64_t seconds = f / hz, rest = f % hz;
  const uint64_t lines = rest * total + (total - timing_.retraceLines);
  const uint64_t perSecond = hz * total;
  return start_ + seconds * kNsPerSecond + (lines * kNsPerSecond + perSecond - 1) / perSecond;
}

uint8_t RetraceTimeline::StatusAt(uint64_t time) const {
  const Position p = PositionAt(time);
  const bool retrace = p.line >= timing_.totalLines - timing_.retraceLines;
  const bool shownLine =
      p.line >= timing_.firstVisible && p.line < timing_.firstVisible + timing_.visibleLines;
  const bool disabled = !shownLine || p.withinLine >= kHorizontalBlankFrom;
  return uint8_t((retrace ? kStatusRetrace : 0) | (disabled ? kStatusDisplayDisabled : 0));
}

}  // namespace machine
