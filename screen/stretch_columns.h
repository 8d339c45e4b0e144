// The source column of every destination column of a stretched row, for a chunk of at most
// kChunk columns: a scaled copy then reads its samples through the table instead of
// stepping a 16.16 sum per pixel, and a destination row that samples the same source row
// as the one before is a plain copy of that row.
#pragma once

#include <cstdint>

namespace glyf {

/// The source columns of a chunk of a stretched row's destination columns.
struct StretchColumns {
  /// Most columns of one chunk.
  static constexpr int32_t kChunk = 1024;

  /// Columns chunkStart..chunkStart+n-1 of a row whose sample k is the source column
  /// firstX + ((k * xStep) >> 16), k counted from the row's first column; -1 where the
  /// sample falls outside 0..sourceMaxX (that destination pixel is left unchanged).
  void Fill(int32_t firstX, int32_t xStep, int32_t chunkStart, int32_t n, int32_t sourceMaxX) {
    count = n;
    allInside = true;
    uint32_t sum = uint32_t(chunkStart) * uint32_t(xStep);  // k steps of the 32-bit sum
    for (int32_t k = 0; k < n; ++k, sum += uint32_t(xStep)) {
      const int32_t sx = firstX + (int32_t(sum) >> 16);
      const bool inside = sx >= 0 && sx <= sourceMaxX;
      column[k] = inside ? sx : -1;
      allInside = allInside && inside;
    }
  }

  /// Samples the source row into out (out[k] = line[column[k]]); pixels outside are kept.
  void Sample(const uint8_t* line, uint8_t* out) const {
    if (allInside) {
      for (int32_t k = 0; k < count; ++k)
        out[k] = line[column[k]];
    } else {
      for (int32_t k = 0; k < count; ++k)
        if (column[k] >= 0) out[k] = line[column[k]];
    }
  }

  /// Samples columns done..done+n-1 of the chunk into out[0..n-1] (one piece of a row that
  /// a bank end splits); pixels outside are kept.
  void SampleRange(const uint8_t* line, uint8_t* out, uint32_t done, uint32_t n) const {
    for (uint32_t i = 0; i < n; ++i)
      if (column[done + i] >= 0) out[i] = line[column[done + i]];
  }

  int32_t column[kChunk];  ///< source column of each destination column; -1 = outside
  int32_t count = 0;       ///< columns filled
  bool allInside = true;   ///< no column is -1
};

}  // namespace glyf
