// Sprites: the library's run-length transparent image, written by GetSprite and drawn by
// PutSprite; every glyph of a BLF font is one.
//
// Layout, little-endian, offsets from the sprite's first byte:
//   0   int16   leftExtent    first column holding a non-transparent pixel
//   2   int16   topExtent     first row holding one
//   4   int16   rightExtent   last column holding one (inclusive, not a width)
//   6   int16   bottomExtent  last row holding one (inclusive)
//   8   uint16  row table     one entry per row: offset of the row's data counted from
//                             offset 8; the first entry is 2 x rows, which gives the count
//   ... row data, row after row:
//         uint8   run count (0..255)
//         per run: uint16 skip    transparent pixels before the run (from column 0 for the
//                                 first run, from the end of the previous run after that)
//                  uint16 length  pixels in the run
//                  length bytes   the pixels, one palette index each
// Transparent pixels (colour 0) are never stored, nor those after a row's last run. Every
// row of the captured rectangle has an entry and data; the extents only say where ink is.
// PutSprite reads rightExtent, bottomExtent, the row table and the rows, never the left
// and top extents. Offsets are 16-bit: a sprite stays below 65536 bytes.
//
// Sprite bytes may come from files, so they are read through SpriteBytes, which never
// reaches past the end of the sprite's block whatever its tables and counts say.
#pragma once

#include <cstdint>
#include <cstring>

// x86-64 processors with AVX-512BW move a run of up to 64 bytes with one masked load and one
// masked store; the functions that do are compiled for that instruction set alone and run
// only where MaskedRunCopies() says the processor has it.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
/// 1 where MaskedCopyRun exists (x86-64 with GCC or clang), else 0.
#define GLYF_MASKED_RUN_COPY 1
/// The instruction set of MaskedCopyRun and of the functions that inline it.
#define GLYF_MASKED_TARGET __attribute__((target("avx512f,avx512bw,avx512vl,bmi2")))
#else
/// 1 where MaskedCopyRun exists (x86-64 with GCC or clang), else 0.
#define GLYF_MASKED_RUN_COPY 0
#endif

#include <glyf/screen/large_block.h>

namespace glyf {

#pragma pack(push, 1)
/// The first eight bytes of a sprite.
struct SpriteHeader {
  int16_t leftExtent;    ///< first column holding a non-transparent pixel
  int16_t topExtent;     ///< first row holding one
  int16_t rightExtent;   ///< last column holding one (inclusive)
  int16_t bottomExtent;  ///< last row holding one (inclusive)
};
#pragma pack(pop)
static_assert(sizeof(SpriteHeader) == 8);

constexpr uint32_t kSpriteTableOffset = 8;  ///< the row table follows the header
constexpr uint32_t kRunHeaderSize = 4;      ///< skip and length

/// The little-endian 16-bit value at p.
inline uint16_t LoadU16(const uint8_t* p) {
  return uint16_t(p[0] | (p[1] << 8));
}
/// Stores v at p, little-endian.
inline void StoreU16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}

/// The bytes from a sprite's first byte to the end of its block, resolved once.
class SpriteBytes {
 public:
  /// An empty view.
  SpriteBytes() = default;
  /// Empty for a null pointer, an invalid selector or an offset past the block.
  explicit SpriteBytes(LargePtr sprite);
  /// The bytes from position at on: what SpriteBytes of the pointer at bytes further would
  /// give (empty past the end), without resolving the block again.
  SpriteBytes From(uint32_t at) const {
    SpriteBytes rest;
    if (at < size_) {
      rest.data_ = data_ + at;
      rest.size_ = size_ - at;
    }
    return rest;
  }
  /// Bytes from the sprite's first byte to the end of its block.
  uint32_t size() const { return size_; }
  /// The first byte.
  const uint8_t* data() const { return data_; }
  /// The n bytes at position at, or nullptr when they do not all lie in the block.
  const uint8_t* At(uint32_t at, uint32_t n) const {
    return (at <= size_ && n <= size_ - at) ? data_ + at : nullptr;
  }
  /// Reads the 16-bit value at position at; false when it does not lie in the block.
  bool U16(uint32_t at, uint16_t& value) const {
    const uint8_t* p = At(at, 2);
    if (p) value = LoadU16(p);
    return p != nullptr;
  }

 private:
  const uint8_t* data_ = nullptr;
  uint32_t size_ = 0;
};

/// One run of a sprite row: its first column (from the sprite's column 0), its length and
/// its pixels.
struct SpriteRun {
  int32_t column;         ///< first column, from the sprite's column 0
  uint16_t length;        ///< pixels in the run
  const uint8_t* pixels;  ///< the run's pixels, inside the sprite's block
};

/// Walks the runs of the row whose data start at position at. Next gives the runs in order;
/// it returns false at the row's end and also when the row passes the end of the block
/// (then truncated() is true and no later row can be found). After the last run, end() is
/// the position of the next row's data.
class SpriteRowRuns {
 public:
  /// Starts at the row data at position at of bytes (truncated when its count is missing).
  SpriteRowRuns(const SpriteBytes& bytes, uint32_t at) : bytes_(bytes), at_(at) {
    const uint8_t* count = bytes_.At(at_, 1);
    if (!count) {
      truncated_ = true;
      return;
    }
    runsLeft_ = *count;
    at_ += 1;
  }
  /// The next run of the row; false at the row's end or where the block ends.
  bool Next(SpriteRun& run) {
    if (runsLeft_ == 0) return false;
    const uint8_t* head = bytes_.At(at_, kRunHeaderSize);
    const uint16_t length = head ? LoadU16(head + 2) : 0;
    const uint8_t* pixels = head ? bytes_.At(at_ + kRunHeaderSize, length) : nullptr;
    if (!pixels) {
      truncated_ = true;
      runsLeft_ = 0;
      return false;
    }
    column_ += LoadU16(head);
    run = SpriteRun{column_, length, pixels};
    column_ += length;
    at_ += kRunHeaderSize + length;
    --runsLeft_;
    return true;
  }
  /// True when the row passed the end of the block.
  bool truncated() const { return truncated_; }
  /// Position after the runs read so far: after the last one, the next row's data.
  uint32_t end() const { return at_; }

 private:
  const SpriteBytes& bytes_;
  uint32_t at_;
  uint32_t runsLeft_ = 0;
  int32_t column_ = 0;
  bool truncated_ = false;
};

/// Copies a run of n bytes; runs of sprites and glyphs are short, so up to 64 bytes are moved
/// with a few overlapping moves instead of a call, the shortest classes tested first.
inline void CopyRun(uint8_t* to, const uint8_t* from, size_t n) {
  if (n < 8) {
    if (n >= 4) {
      uint32_t a, b;
      std::memcpy(&a, from, 4);
      std::memcpy(&b, from + n - 4, 4);
      std::memcpy(to, &a, 4);
      std::memcpy(to + n - 4, &b, 4);
    } else if (n > 0) {
      // 1 to 3 bytes: the first, the middle and the last (some of them the same byte).
      const size_t middle = n >> 1;
      const uint8_t a = from[0], b = from[middle], c = from[n - 1];
      to[0] = a;
      to[middle] = b;
      to[n - 1] = c;
    }
  } else if (n <= 16) {
    uint64_t a, b;
    std::memcpy(&a, from, 8);
    std::memcpy(&b, from + n - 8, 8);
    std::memcpy(to, &a, 8);
    std::memcpy(to + n - 8, &b, 8);
  } else if (n <= 64) {
    uint64_t a[2], b[2];
    std::memcpy(a, from, 16);
    std::memcpy(b, from + n - 16, 16);
    if (n > 32) {
      uint64_t c[2], d[2];
      std::memcpy(c, from + 16, 16);
      std::memcpy(d, from + n - 32, 16);
      std::memcpy(to + 16, c, 16);
      std::memcpy(to + n - 32, d, 16);
    }
    std::memcpy(to, a, 16);
    std::memcpy(to + n - 16, b, 16);
  } else {
    std::memcpy(to, from, n);
  }
}

#if GLYF_MASKED_RUN_COPY
/// True when the processor has the masked moves of MaskedCopyRun and they are allowed (see
/// AllowMaskedRunCopies); resolved once.
bool MaskedRunCopies();

/// Allows or forbids MaskedCopyRun where the processor has it (allowed at start); a test
/// forbids it to check the portable copy on the same machine.
void AllowMaskedRunCopies(bool allowed);

/// Copies a run of n bytes, up to 64 of them with one masked load and one masked store (the
/// bytes past the run are neither read nor written); call only where MaskedRunCopies().
GLYF_MASKED_TARGET inline void MaskedCopyRun(uint8_t* to, const uint8_t* from, size_t n) {
  if (n <= 16) {
    const __mmask16 mask = __mmask16(_bzhi_u32(~0u, unsigned(n)));
    _mm_mask_storeu_epi8(to, mask, _mm_maskz_loadu_epi8(mask, from));
  } else if (n <= 64) {
    const __mmask64 mask = _bzhi_u64(~uint64_t(0), unsigned(n));
    _mm512_mask_storeu_epi8(to, mask, _mm512_maskz_loadu_epi8(mask, from));
  } else {
    std::memcpy(to, from, n);
  }
}
#endif

}  // namespace glyf
