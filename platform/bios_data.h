// The BIOS data area (segment 0040h), read through the host's selector for that segment.
#pragma once

#include <cstdint>

namespace glyf {

/// The n bytes at offset of the BIOS data area, or nullptr when the host gives no selector
/// for its segment.
const uint8_t* BiosDataBytes(uint32_t offset, uint32_t n);

}  // namespace glyf
