// One clip function per device operation, shared by every way of reaching pixels (the host
// bytes of a memory surface or linear frame buffer, the bank window of video memory). Each
// turns the operation's arguments into what it touches, or returns false when nothing is
// drawn; the operations in screen/engine/*_ops.h then reach the pixels through an access.
//
//   PutPixel, GetPixel  ClipPixel          HLine  ClipHLine      VLine  ClipVLine
//   Bar (own device)    ClipBar            RawLine  PlanRawLine  Clear  ClipClear
//   GetImage  PlanGetImage   PutImage  PlanPutImage   PutSprite  PlanSpriteRows + SpriteColumns
//   CopyRect  PlanCopyRect   CopyScreen  PlanCopyScreen   StretchRect  PlanStretchRect
//   (the last six in screen/transfer_plans.h)
//
// Coordinates compare with maxX and maxY as the operations define it: single pixels and the
// row of HLine (the column of VLine) as unsigned 16-bit values, so a negative coordinate is
// outside; run ends as signed values.
#pragma once

#include <cstdint>
#include <utility>

#include <glyf/screen/line_walk.h>
#include <glyf/screen/screen.h>
#include <glyf/screen/transfer_plans.h>

namespace glyf {

// Linear offset of pixel (x, y) from baseOffset: rows[y] + x (unsigned 32-bit).
inline uint32_t RowOffset(const Screen& s, uint16_t x, uint16_t y) {
  return s.rows[y] + x;
}

// A run of count pixels (count >= 1) from pixel (x, y), along a row or down a column.
struct PixelRun {
  uint16_t x, y;
  uint32_t count;
};

// A rectangle of the drawable area, corners inclusive.
struct PixelBox {
  uint16_t left, top, right, bottom;
};

inline bool ClipPixel(const Screen& s, int16_t x, int16_t y) {
  return s.selector != 0 && uint16_t(y) <= s.maxY && uint16_t(x) <= s.maxX;
}

// The ends are ordered (signed), the row tested unsigned, the ends clipped to 0..maxX.
inline bool ClipHLine(const Screen& s, int16_t x1, int16_t x2, int16_t y, PixelRun& run) {
  if (s.selector == 0) return false;
  if (x1 > x2) std::swap(x1, x2);
  if (uint16_t(y) > s.maxY) return false;
  int32_t left = x1, right = x2;
  if (left < 0) {
    if (right < 0) return false;
    left = 0;
  }
  if (right > int32_t(s.maxX)) {
    if (left > int32_t(s.maxX)) return false;
    right = s.maxX;
  }
  run = PixelRun{uint16_t(left), uint16_t(y), uint32_t(right - left + 1)};
  return true;
}

// HLine with the axes exchanged.
inline bool ClipVLine(const Screen& s, int16_t x, int16_t y1, int16_t y2, PixelRun& run) {
  if (s.selector == 0) return false;
  if (y1 > y2) std::swap(y1, y2);
  if (uint16_t(x) > s.maxX) return false;
  int32_t top = y1, bottom = y2;
  if (top < 0) {
    if (bottom < 0) return false;
    top = 0;
  }
  if (bottom > int32_t(s.maxY)) {
    if (top > int32_t(s.maxY)) return false;
    bottom = s.maxY;
  }
  run = PixelRun{uint16_t(x), uint16_t(top), uint32_t(bottom - top + 1)};
  return true;
}

// Bar drawn as one HLine per row: the rows limited to 0..maxY by Bar, the columns as HLine
// clips them (the same for every row).
inline bool ClipBar(const Screen& s, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                    PixelBox& box) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  const int32_t top = y1 < 0 ? 0 : y1;
  const int32_t bottom = int32_t{y2} > int32_t{s.maxY} ? int32_t{s.maxY} : y2;
  if (top > bottom) return false;
  PixelRun run;
  if (!ClipHLine(s, x1, x2, int16_t(top), run)) return false;
  box = PixelBox{run.x, uint16_t(top), uint16_t(run.x + run.count - 1), uint16_t(bottom)};
  return true;
}

// Clear: the whole drawable area of a surface with pixel memory.
inline bool ClipClear(const Screen& s) {
  return s.selector != 0;
}

// RawLine: the walk, and the part of the drawable area the line's bounding box covers.
// inside: both endpoints lie in the drawable area, so the walk needs no tests; otherwise
// each pixel is tested against box.
struct RawLinePlan {
  LineWalk walk;
  PixelBox box;
  bool inside;
};

inline bool PlanRawLine(const Screen& s, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                        RawLinePlan& plan) {
  if (s.selector == 0) return false;
  int32_t left = x1 < x2 ? x1 : x2, right = x1 < x2 ? x2 : x1;
  int32_t top = y1 < y2 ? y1 : y2, bottom = y1 < y2 ? y2 : y1;
  if (left < 0) left = 0;
  if (top < 0) top = 0;
  if (right > int32_t(s.maxX)) right = s.maxX;
  if (bottom > int32_t(s.maxY)) bottom = s.maxY;
  if (left > right || top > bottom) return false;
  plan.walk = LineWalk(x1, y1, x2, y2);
  plan.box = PixelBox{uint16_t(left), uint16_t(top), uint16_t(right), uint16_t(bottom)};
  plan.inside = InsideArea(s, x1, y1) && InsideArea(s, x2, y2);
  return true;
}

}  // namespace glyf
