// The engine of memory surfaces and views: the generic operations' work through the host
// access, and the source rows of a copy read in place.
#include <cstring>

#include <glyf/platform/runtime.h>
#include <glyf/screen/engine/engine_entries.h>
#include <glyf/screen/engine/host_access.h>

namespace glyf {

namespace {

// A row the selector reaches is read in place; one past its limit is not read at all.
bool ReadHostRow(Screen& s, uint16_t x, uint16_t y, uint8_t* to, uint16_t count) {
  if (count == 0 || y >= Screen::kRows || !SelectorValid(s.selector)) return false;
  const uint64_t first = uint64_t(s.baseOffset) + s.rows[y] + x;
  if (first + count - 1 > SegmentLimit(s.selector)) return false;
  std::memmove(to, ReadBytes(s.selector, uint32_t(first), count), count);
  return true;
}

}  // namespace

// Memory surfaces and views reach their pixels through the host access.
struct HostWrite {
  template <class Op>
  static void Write(Screen& s, Op&& op) {
    HostWriter w(s);
    op(w);
  }
  static int32_t Shown(const Screen&) { return -1; }
};

const DeviceEngine HostEngine = EngineEntries<HostWrite>::Make(&typeid(Screen), ReadHostRow);

}  // namespace glyf
