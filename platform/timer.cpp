/*
 * Reads the count afresh on each call and joins its bytes low first, whatever the host's byte
 * order.
 */
#include <glyf/platform/timer.h>

#include <glyf/platform/bios_data.h>

namespace glyf {

namespace {
constexpr uint32_t kTickCountOffset = 0x6C;
}  // namespace

uint32_t TimerTicks() {
  const uint8_t* count = BiosDataBytes(kTickCountOffset, 4);
  if (!count) return 0;
  // Bytes 34h 12h 01h 00h give 00011234h; widening before the shift keeps the top byte out of the
  // sign bit.
  return uint32_t(count[0]) | uint32_t(count[1]) << 8 | uint32_t(count[2]) << 16 |
         uint32_t(count[3]) << 24;
}

}  // namespace glyf
