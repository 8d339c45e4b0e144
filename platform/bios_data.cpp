#include <glyf/platform/bios_data.h>

#include <glyf/platform/dpmi.h>
#include <glyf/platform/runtime.h>

namespace glyf {

namespace {
constexpr uint16_t kBiosDataSegment = 0x0040;
}  // namespace

const uint8_t* BiosDataBytes(uint32_t offset, uint32_t n) {
  // 0002h gives the same selector for a segment every time, so it is not kept.
  const uint16_t selector = SegmentToSelector(kBiosDataSegment);
  if (selector == 0) return nullptr;  // the host has no descriptor left
  return ReadBytes(selector, offset, n);
}

}  // namespace glyf
