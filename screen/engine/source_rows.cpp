// How a copy reads its source: one host pointer for the whole rectangle when the source's
// selector reaches it by plain offsets, else row by row through the source's own engine.
#include <glyf/platform/runtime.h>
#include <glyf/screen/engine/transfer_ops.h>
#include <glyf/screen/startup.h>
#include <glyf/screen/surface_memory.h>

namespace glyf {

namespace {
uint8_t rowBuffer[0x10000];
}  // namespace

uint8_t* CopyRowBuffer() {
  return rowBuffer;
}

SourceRows::SourceRows(Screen& source, const CopyPlan& plan) : source_(source), plan_(plan) {
  // The banked window shows one bank at a time: its rows are read by its own access.
  if (source.selector == SelA000 || !SelectorValid(source.selector)) return;
  const uint64_t first = uint64_t(source.baseOffset) + source.rows[plan.sy] + uint32_t(plan.sx);
  const uint64_t count =
      uint64_t(source.rows[plan.sy + plan.h - 1]) - source.rows[plan.sy] + uint32_t(plan.w);
  if (first + count - 1 > SegmentLimit(source.selector)) return;
  host_ = CachedBytes(source, uint32_t(first), uint32_t(count), PixelAccess::Read);
}

bool SourceRows::Into(int32_t i, uint8_t* to) const {
  const DeviceEngine* engine = source_.deviceEngine ? source_.deviceEngine : &HostEngine;
  return engine->readRow(source_, uint16_t(plan_.sx), uint16_t(plan_.sy + i), to,
                         uint16_t(plan_.w));
}

}  // namespace glyf
