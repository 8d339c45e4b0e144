// Transfer plans: the argument checks and clipping that the memory-surface device
// operations and their banked video versions share, written once.
//
// Each Plan function turns an operation's arguments into what it touches on the surface (a
// clipped rectangle, rows and visible columns, a sampling start and steps), or returns false
// when there is nothing to do. The operation then reaches pixel memory its own way: one host
// pointer for a memory surface, the bank window for banked video memory. A plan reads only
// the caller's image or sprite block and the source surface's drawable area; it never
// touches the target's pixels. Where the banked version keeps a rule of its own, the rule is
// a parameter (CopyRectRules) or stays in that version's file.
#pragma once

#include <cstdint>

#include <glyf/screen/screen.h>
#include <glyf/screen/sprite.h>

namespace glyf {

/// Image blocks: uint16 width, uint16 height, then width x height pixel bytes.
constexpr uint32_t kImageHeader = 4;

/// GetImage: the rectangle between two corners and the part of it inside the drawable area.
struct ImageCapture {
  uint16_t left;     ///< first column (corners ordered as unsigned values)
  uint16_t top;      ///< first row
  uint16_t w;        ///< width, in 16 bits (never 0 in a plan)
  uint16_t h;        ///< height, in 16 bits (never 0 in a plan)
  uint32_t inWidth;  ///< pixels of each row inside the drawable area; 0 when none are
  uint32_t inRows;   ///< rows inside; the other pixels are stored as TransparentColour
  uint8_t* out;      ///< the block's first pixel byte, rows w bytes apart
};

/// Orders the corners, checks that the block holds the whole image and writes its header.
/// False when nothing more is written: the block is too small (it is left untouched) or the
/// image is empty (only the header is written).
bool PlanGetImage(const Screen& s, int16_t x1, int16_t y1, int16_t x2, int16_t y2, LargePtr image,
                  ImageCapture& plan);

/// PutImage: the image rows the block holds and the rectangle they cover on the surface.
struct ImagePlacement {
  const uint8_t* pixels;   ///< the image's pixel bytes the block holds, resolved once
  uint32_t w;              ///< image width: image row r starts at pixels + r * w
  uint32_t fullRows;       ///< image rows the block holds in full
  uint32_t partialPixels;  ///< pixels it holds of the row after them (0 when none)
  uint16_t left;           ///< first surface column drawn
  uint16_t top;            ///< first surface row drawn
  uint16_t right;          ///< last surface column drawn (inclusive)
  uint16_t bottom;         ///< last surface row drawn (inclusive)
  uint32_t skipCols;       ///< image columns left of the surface: drawn pixels start there
  uint32_t count;          ///< pixels drawn per image row
  uint32_t firstRow;       ///< first image row drawn (it lands on row top)
  uint32_t lastRow;        ///< last image row drawn

  /// Pixels to draw of image row `row`: count, fewer for the partial row, 0 when the partial
  /// row has none to draw (the last row then).
  uint32_t RowPixels(uint32_t row) const {
    if (row != fullRows) return count;
    if (partialPixels <= skipCols) return 0;
    return count < partialPixels - skipCols ? count : partialPixels - skipCols;
  }
};

/// Reads the image's header and clips the image placed with its pixel (0, 0) at (x, y) to the
/// drawable area, drawing only what the block holds. False when nothing is drawn.
bool PlanPutImage(const Screen& s, int16_t x, int16_t y, LargePtr image, ImagePlacement& plan);

/// CopyRect and CopyScreen: h rows of w pixels from source pixel (sx, sy) to target pixel
/// (dx, dy), both rectangles inside their drawable areas.
struct CopyPlan {
  int32_t dx;  ///< first target column
  int32_t dy;  ///< first target row
  int32_t sx;  ///< first source column
  int32_t sy;  ///< first source row
  int32_t w;   ///< pixels per row
  int32_t h;   ///< rows
};

/// The rules in which the banked CopyRect differs from the Screen version.
struct CopyRectRules {
  /// false: the right and bottom ends dx + w and dy + h are compared with the target's as
  /// 32-bit sums. true: as 16-bit sums taken as signed values, and a rectangle that still
  /// reaches past the target after the left and top clip draws nothing.
  bool wrappedEnds;
  /// Source rows from this one on are not copied (the end of the row table it is read by).
  int32_t sourceRowEnd;
};
/// The rules of the Screen version of CopyRect.
constexpr CopyRectRules kScreenCopyRect{false, INT32_MAX};
/// The rules of the banked video version of CopyRect.
constexpr CopyRectRules kBankedCopyRect{true, Screen::kRows};

/// Clips the source rectangle (x1, y1)-(x2, y2) placed at (x, y) to the target and to the
/// source's drawable area. Width and height are taken in 16 bits; the corners are not
/// reordered, so a reversed rectangle is empty. False when nothing is copied (also when
/// either surface has no pixel memory).
bool PlanCopyRect(const Screen& target, const Screen& source, int16_t x, int16_t y, int16_t x1,
                  int16_t y1, int16_t x2, int16_t y2, const CopyRectRules& rules, CopyPlan& plan);

/// The columns and rows both surfaces have, from pixel (0, 0) of each. The caller checks that
/// both have pixel memory.
CopyPlan PlanCopyScreen(const Screen& target, const Screen& source);

/// PutSprite: the sprite rows that land on the surface and where the first one's data start.
struct SpriteRows {
  int32_t first;  ///< first sprite row that lands on the surface (on row y + first)
  int32_t last;   ///< the sprite row after the last one that lands on the surface
  uint32_t at;    ///< position of row first's data in the sprite's bytes
};

/// Clips the rows of a sprite placed with its column 0 and row 0 at (x, y). False when
/// nothing is drawn: no pixel memory, a sprite wholly off the surface by its extents, no
/// rows on the surface, or a row table cut short by the end of the block.
bool PlanSpriteRows(const Screen& s, int16_t x, int16_t y, const SpriteBytes& bytes,
                    SpriteRows& plan);

/// PutSprite: the sprite columns that land on surface columns 0..maxX.
struct SpriteColumns {
  /// The columns for a sprite placed at column x on a surface whose last column is maxX.
  SpriteColumns(int16_t x, uint16_t maxX) : from(x < 0 ? -int32_t(x) : 0), to(int32_t(maxX) - x) {}

  /// The visible part of a run, sprite columns first..last; false when none of it is.
  bool Clip(const SpriteRun& run, int32_t& first, int32_t& last) const {
    first = run.column;
    last = run.column + run.length - 1;
    if (last < from || first > to) return false;
    if (first < from) first = from;
    if (last > to) last = to;
    return true;
  }

  int32_t from;  ///< first sprite column on the surface
  int32_t to;    ///< last sprite column on the surface
};

/// StretchRect: the destination pixels drawn and how they sample the source.
struct StretchPlan {
  /// The source's drawable area, resolved once: row sy at source + (rows[sy] - rows[0]).
  const uint8_t* source;
  int32_t sx1;     ///< source column the first drawn pixel samples
  int32_t sy1;     ///< source row the first drawn pixel samples
  int32_t xStep;   ///< 16.16 fixed-point source step per destination column
  int32_t yStep;   ///< 16.16 fixed-point source step per destination row
  int32_t left;    ///< first destination column drawn
  int32_t top;     ///< first destination row drawn
  int32_t right;   ///< last destination column drawn (inclusive)
  int32_t bottom;  ///< last destination row drawn (inclusive)
};

/// Orders the corners as unsigned 16-bit values, computes the steps with 32-bit products
/// (wrapping as 32-bit registers would) and truncating division, and clips the destination
/// without moving the source start. False when nothing is drawn, also when the source's
/// drawable area lies beyond its selector's limit (video memory seen through a window).
bool PlanStretchRect(const Screen& target, const Screen& source, int16_t dx1, int16_t dy1,
                     int16_t dx2, int16_t dy2, int16_t sx1, int16_t sy1, int16_t sx2, int16_t sy2,
                     StretchPlan& plan);

}  // namespace glyf
