// How the device operations reach pixel memory: one host pointer per operation for the
// byte range it touches (pixel (x1, y1) to pixel (x2, y2), rows width bytes apart), never
// one per pixel. The caller has clipped the range to the drawable area first.
#pragma once

#include <cstdint>

#include <glyf/platform/runtime.h>
#include <glyf/screen/screen.h>

namespace glyf {

/// What an operation does with the bytes it resolves.
enum class PixelAccess {
  Read,      ///< reads them only
  Write,     ///< writes them only
  ReadWrite  ///< reads and writes them
};

/// Resolves the surface's whole drawable area into its pixel cache and returns host bytes
/// [first, first + count) of its selector. The refill is the rare path: kept out of line and
/// cold, so that the check inlined into every device operation stays a few instructions
/// without the refill's register saves.
__attribute__((cold, noinline)) uint8_t* RefillPixelCache(const Screen& s, uint32_t first,
                                                          uint32_t count, PixelAccess access);
/// Host bytes [first, first + count) of the surface's selector, count >= 1: from the
/// surface's pixel cache when it holds them (one comparison of the epoch and the range),
/// else through RefillPixelCache.
inline uint8_t* CachedBytes(const Screen& s, uint32_t first, uint32_t count, PixelAccess access) {
  const Screen::PixelCache& c = s.pixelCache;
  // In the range when its first byte is (first - c.first <= c.last - c.first, as unsigned
  // differences) and its last one is too.
  if (c.epoch == *MemoryEpoch && c.selector == s.selector && first - c.first <= c.last - c.first &&
      count - 1 <= c.last - first)
    return c.host + (first - c.first);
  return RefillPixelCache(s, first, count, access);
}

/// Bytes from pixel (x1, y1) to pixel (x2, y2) inclusive, x1 <= x2 and y1 <= y2 inside the
/// drawable area; the result points at (x1, y1) and row i of the range is i * width on.
inline uint8_t* SurfaceBytes(const Screen& s, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2,
                             PixelAccess access) {
  uint32_t first = s.baseOffset + s.rows[y1] + x1;
  uint32_t count = s.rows[y2] - s.rows[y1] + uint32_t(x2) - x1 + 1;
  return CachedBytes(s, first, count, access);
}

/// True when every byte of the drawable area lies inside the selector's limit. Holds for
/// memory surfaces and views; fails for video memory larger than the window it is seen
/// through, which operations reaching it by plain offsets then leave alone.
inline bool SurfaceWithinLimit(const Screen& s) {
  if (s.selector == 0 || !SelectorValid(s.selector)) return false;
  uint64_t last = uint64_t(s.baseOffset) + s.rows[s.maxY] + s.maxX;
  return last <= SegmentLimit(s.selector);
}

/// The colour byte of a 32-bit colour argument.
inline uint8_t ColourByte(int32_t colour) {
  return uint8_t(uint32_t(colour) & 0xFF);
}

}  // namespace glyf
