/*
 * Busy-waits until a port bit goes from clear to set, which holds the caller to the display's
 * refresh.
 */
#include <glyf/platform/retrace.h>

#include <cstdint>

#include <glyf/platform/runtime.h>

namespace glyf {

namespace {
constexpr uint16_t kInputStatusPort = 0x3DA;
constexpr uint8_t kVerticalRetrace = 0x08;
}  // namespace

void WaitRetrace() {
  // Without this loop, a second call within the same retrace would return at once.
  while (InPort(kInputStatusPort) & kVerticalRetrace) {
  }
  while (!(InPort(kInputStatusPort) & kVerticalRetrace)) {
  }
}

}  // namespace glyf
