// The pixel cache of a surface: the host bytes of its whole drawable area, resolved once and
// reused by the device operations until the memory map changes (a new descriptor, a block
// freed); bytes of the VGA window, which follow its moves, are never kept. A cached range was
// inside the selector's limit when it was resolved, and stays so while the epoch is unchanged.
#include <glyf/screen/startup.h>
#include <glyf/screen/surface_memory.h>

namespace glyf {

__attribute__((cold, noinline)) uint8_t* RefillPixelCache(const Screen& s, uint32_t first,
                                                          uint32_t count, PixelAccess access) {
  Screen::PixelCache& c = s.pixelCache;
  c.epoch = 0;
  // The VGA window may show different memory to reads and writes: it is never kept.
  if (s.selector != SelA000 && SurfaceWithinLimit(s)) {
    const uint32_t from = s.baseOffset + s.rows[0];
    const uint32_t to = s.baseOffset + s.rows[s.maxY] + s.maxX;
    // Host bytes that follow the window (a selector of the program's onto A0000h) are not
    // kept either: the window moves without a change of *MemoryEpoch.
    if (from <= to && first >= from && first <= to && count - 1 <= to - first &&
        !FollowsWindow(s.selector, from, to - from + 1)) {
      uint8_t* host = ReadWriteBytes(s.selector, from, to - from + 1);
      c = Screen::PixelCache{*MemoryEpoch, s.selector, from, to, host};
      return host + (first - from);
    }
  }
  switch (access) {
    case PixelAccess::Read:
      return ReadBytes(s.selector, first, count);
    case PixelAccess::Write:
      return WriteBytes(s.selector, first, count);
    default:
      return ReadWriteBytes(s.selector, first, count);
  }
}

}  // namespace glyf
