#include "screen/sprite.h"

#include "platform/runtime.h"

namespace glyf {

SpriteBytes::SpriteBytes(LargePtr sprite) {
  if (sprite.IsNull() || !SelectorValid(sprite.selector)) return;
  uint32_t limit = SegmentLimit(sprite.selector);
  if (sprite.offset > limit) return;
  uint64_t n = uint64_t(limit) - sprite.offset + 1;
  if (n > 0xFFFFFFFFu) n = 0xFFFFFFFFu;
  size_ = uint32_t(n);
  data_ = ReadBytes(sprite.selector, sprite.offset, size_);
}

SpriteRowRuns::SpriteRowRuns(const SpriteBytes& bytes, uint32_t at) : bytes_(bytes), at_(at) {
  const uint8_t* count = bytes_.At(at_, 1);
  if (!count) {
    truncated_ = true;
    return;
  }
  runsLeft_ = *count;
  at_ += 1;
}

bool SpriteRowRuns::Next(SpriteRun& run) {
  if (truncated_ || runsLeft_ == 0) return false;
  const uint8_t* head = bytes_.At(at_, kRunHeaderSize);
  uint16_t length = head ? LoadU16(head + 2) : 0;
  const uint8_t* pixels = head ? bytes_.At(at_ + kRunHeaderSize, length) : nullptr;
  if (!pixels) {
    truncated_ = true;
    return false;
  }
  column_ += LoadU16(head);
  run = SpriteRun{column_, length, pixels};
  column_ += length;
  at_ += kRunHeaderSize + length;
  --runsLeft_;
  return true;
}

}  // namespace glyf
