#include <glyf/platform/timer.h>

#include <glyf/platform/dpmi.h>
#include <glyf/platform/runtime.h>

namespace glyf {

namespace {
constexpr uint16_t kBiosDataSegment = 0x0040;
constexpr uint32_t kTickCountOffset = 0x6C;
}  // namespace

uint32_t TimerTicks() {
  // 0002h gives the same selector for a segment every time, so it is not kept.
  const uint16_t selector = SegmentToSelector(kBiosDataSegment);
  if (selector == 0) return 0;  // the host has no descriptor left
  const uint8_t* count = ReadBytes(selector, kTickCountOffset, 4);
  return uint32_t(count[0]) | uint32_t(count[1]) << 8 | uint32_t(count[2]) << 16 |
         uint32_t(count[3]) << 24;
}

}  // namespace glyf
