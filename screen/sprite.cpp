#include <glyf/screen/sprite.h>

#include <glyf/platform/runtime.h>
#include <glyf/screen/processor_features.h>

namespace glyf {

SpriteBytes::SpriteBytes(LargePtr sprite) {
  if (sprite.IsNull()) return;
  // An invalid selector reports limit 0; a block of one byte holds no sprite either.
  uint32_t limit = SegmentLimit(sprite.selector);
  if (limit == 0 || sprite.offset > limit) return;
  uint64_t n = uint64_t(limit) - sprite.offset + 1;
  if (n > 0xFFFFFFFFu) n = 0xFFFFFFFFu;
  size_ = uint32_t(n);
  data_ = ReadBytes(sprite.selector, sprite.offset, size_);
}

#if GLYF_MASKED_RUN_COPY
namespace {

bool maskedAllowed = true;

}  // namespace

bool MaskedRunCopies() {
  return Processor().avx512bw && Processor().bmi2 && maskedAllowed;
}

void AllowMaskedRunCopies(bool allowed) {
  maskedAllowed = allowed;
}
#endif

}  // namespace glyf
