// The BIOS clock: the tick count the timer keeps in the BIOS data area.
#pragma once

#include <cstdint>

namespace glyf {

/// Ticks of the BIOS clock each second (18.2065).
constexpr double kTimerTicksPerSecond = 18.2065;

/// The BIOS tick count at 0040:006Ch (18.2065 a second since midnight, 0 again after
/// 1800AFh), read through a selector for segment 0040h; 0 when the host gives none.
uint32_t TimerTicks();

}  // namespace glyf
