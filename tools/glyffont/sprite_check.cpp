/*
 * Walks a run-coded sprite twice: CheckSprite proves that each offset and run stays inside the
 * data and gathers the size, colours and ink bounds, then DecodeSprite uses those figures to paint
 * the pixels. DecodeSprite tests nothing itself, so it may only be given the same bytes and the
 * info of a CheckSprite call that returned true.
 */
#include "tools/glyffont/sprite_check.h"

#include <algorithm>

namespace glyffont {

namespace {

uint16_t U16(const uint8_t* p) {
  return uint16_t(p[0] | (p[1] << 8));
}

}  // namespace

bool CheckSprite(const uint8_t* bytes, size_t available, SpriteInfo& info, std::string& fault) {
  info = SpriteInfo{};
  // Offsets are 16-bit: nothing past 64 KB belongs to the sprite.
  const size_t limit = std::min<size_t>(available, 0x10000);
  if (limit < 10) {
    fault = "sprite header cut short (" + std::to_string(limit) + " of 10 bytes)";
    return false;
  }
  info.leftExtent = int16_t(U16(bytes));
  info.topExtent = int16_t(U16(bytes + 2));
  info.rightExtent = int16_t(U16(bytes + 4));
  info.bottomExtent = int16_t(U16(bytes + 6));
  const uint16_t first = U16(bytes + 8);
  // The first offset also gives the table's length: 4 means two rows, whose data can start no
  // earlier than byte 8 + 4 = 12.
  if (first == 0 || first % 2 != 0) {
    fault = "row table starts with " + std::to_string(first) + " (not 2 x a number of rows)";
    return false;
  }
  info.rows = first / 2;
  if (8 + size_t(first) > limit) {
    fault = "row table of " + std::to_string(info.rows) + " rows passes the end of the data";
    return false;
  }
  size_t end = 8 + size_t(first);
  for (int row = 0; row < info.rows; ++row) {
    const size_t start = 8 + size_t(U16(bytes + 8 + 2 * row));
    const std::string where = "row " + std::to_string(row);
    if (start < 8 + size_t(first)) {
      fault = where + " starts inside the row table";
      return false;
    }
    if (start >= limit) {
      fault = where + " starts at byte " + std::to_string(start) + ", past the end of the data";
      return false;
    }
    const int runs = bytes[start];
    size_t at = start + 1;
    int column = 0;
    for (int run = 0; run < runs; ++run) {
      // The four bytes of skip and length must be there before they are read; the pixels are
      // tested separately once the length is known.
      if (at + 4 > limit) {
        fault = where + ": run " + std::to_string(run) + " passes the end of the data";
        return false;
      }
      const uint16_t skip = U16(bytes + at);
      const uint16_t length = U16(bytes + at + 2);
      at += 4;
      if (length == 0) {
        fault = where + ": run " + std::to_string(run) + " has length 0";
        return false;
      }
      if (at + length > limit) {
        fault = where + ": the pixels of run " + std::to_string(run) + " pass the end of the data";
        return false;
      }
      // column is where the run's first pixel falls: a skip of 3 and a length of 2 fill columns 3
      // and 4 and leave column at 5.
      column += skip;
      for (int i = 0; i < length; ++i)
        info.colours.set(bytes[at + i]);
      // inkLeft starts at 0, which the minimum below could never leave, so the first run sets it
      // outright.
      if (!info.inkFound) {
        info.inkLeft = column;
        info.inkTop = row;
      }
      info.inkFound = true;
      info.inkLeft = std::min(info.inkLeft, column);
      info.inkRight = std::max(info.inkRight, column + length - 1);
      info.inkBottom = row;
      column += length;
      at += length;
    }
    info.columns = std::max(info.columns, column);
    // Rows need not be stored in order, so the end is the furthest byte reached by any row, not
    // that of the last one.
    end = std::max(end, at);
  }
  info.size = uint32_t(end);
  if (info.inkFound && (info.inkRight > info.rightExtent || info.inkBottom > info.bottomExtent)) {
    fault = "runs reach column " + std::to_string(info.inkRight) + ", row " +
            std::to_string(info.inkBottom) + ", past the extents " +
            std::to_string(info.rightExtent) + ", " + std::to_string(info.bottomExtent);
    return false;
  }
  return true;
}

// Pixels outside the runs keep the bitmap's initial value. The column arithmetic must stay the
// same as in CheckSprite, since info.columns was computed with it.
Bitmap DecodeSprite(const uint8_t* bytes, const SpriteInfo& info) {
  Bitmap out(info.columns, info.rows);
  for (int row = 0; row < info.rows; ++row) {
    size_t at = 8 + size_t(U16(bytes + 8 + 2 * row));
    const int runs = bytes[at++];
    int column = 0;
    for (int run = 0; run < runs; ++run) {
      column += U16(bytes + at);
      const int length = U16(bytes + at + 2);
      at += 4;
      for (int i = 0; i < length; ++i)
        out.Set(column + i, row, bytes[at + i]);
      column += length;
      at += length;
    }
  }
  return out;
}

}  // namespace glyffont
