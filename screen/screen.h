// Screen: the 8-bit drawing surface. Pixels live in memory named by a selector and are
// addressed with 32-bit offsets: pixel (x, y) is at baseOffset + rows[y] + x. The 32
// virtual operations keep the order of the table of virtual operations; the generic ones
// reach pixels only through the device operations of the same table.
#pragma once

#include <cstdint>

#include <glyf/screen/large_block.h>

namespace glyf {

struct DeviceEngine;

/// What a surface's pixel memory is.
enum SurfaceKind : uint8_t {
  None = 0,       ///< no pixel memory; selector 0
  OwnBuffer = 1,  ///< owns a large block of width x height bytes
  Foreign = 2,    ///< video memory or a view: someone else's pixels
};

/// The value GetPixel returns outside a surface and the value sprites leave out.
constexpr int32_t TransparentColour = 0;

#pragma pack(push, 1)
/// A point of a polygon or curve, in pixels.
struct Point {
  int16_t x;  ///< column
  int16_t y;  ///< row
};
#pragma pack(pop)
static_assert(sizeof(Point) == 4);

/// An 8-bit surface: pixels in memory named by a selector, with a row table, a drawable
/// area, a palette copy and the 32 virtual drawing operations.
class Screen {
 public:
  /// Rows the row table holds: the most rows a surface can have.
  static constexpr int kRows = 4096;

  /// Makes an empty surface: no pixel memory, every field 0 (the palette keeps what the
  /// storage held).
  Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  /// Gives the surface its own zero-filled block of width x height bytes; false when it
  /// already owns one, draws into the video window, or the size is refused.
  bool AllocBuffer(uint16_t width, uint16_t height);

  // The virtual operations. Each ends with its place in the table, which the fonts and
  // derived screens rely on: the generic ones reach pixels only through the device ones.

  /// Plots the circle's pixels whose angle lies from startAngle to endAngle (degrees, 0 at
  /// the top, counter-clockwise).
  virtual void Arc(int16_t cx, int16_t cy, uint16_t radius, uint16_t startAngle, uint16_t endAngle,
                   int32_t colour);  // 0
  /// Fills the rectangle between the corners (x1, y1) and (x2, y2), one HLine per row.
  virtual void Bar(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int32_t colour);  // 1
  /// Bytes GetSprite writes for the rectangle from (x1, y1) to (x2, y2) as its pixels are now.
  virtual int32_t SpriteSize(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2);  // 2
  /// Draws a B-spline through count points (at least 4), steps lines per span.
  virtual void BSpline(uint16_t count, const Point* points, uint16_t steps,
                       int32_t colour);  // 3
  /// Draws the outline of the circle of radius around (cx, cy) with PutPixel.
  virtual void Circle(int16_t cx, int16_t cy, int16_t radius, int32_t colour);  // 4
  /// Fills the drawable area with colour.
  virtual void Clear(int32_t colour);  // 5
  /// Copies the rectangle (x1, y1)-(x2, y2) of source to (x, y) of this screen, clipped to both.
  virtual void CopyRect(int16_t x, int16_t y, Screen& source, int16_t x1, int16_t y1, int16_t x2,
                        int16_t y2);  // 6
  /// Draws the cubic curve from (x0, y0) to (x3, y3) with control points (x1, y1) and
  /// (x2, y2) as steps lines (at most 128).
  virtual void Bezier(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                      int16_t x3, int16_t y3, uint16_t steps, int32_t colour);  // 7
  /// Draws the quadratic curve from (x0, y0) through (x1, y1) to (x2, y2) as 2 to 128 lines.
  virtual void QuadCurve(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                         uint16_t steps, int32_t colour);  // 8
  /// Draws the closed outline through count points (one point: a pixel, two: a line).
  virtual void Polygon(uint16_t count, const Point* points, int32_t colour);  // 9
  /// Bytes of the image block GetImage writes for the rectangle (x1, y1)-(x2, y2).
  virtual int32_t ImageSize(int16_t x1, int16_t y1, int16_t x2, int16_t y2);  // 10
  /// Fills the disc of radius around (cx, cy), one HLine per row.
  virtual void FillCircle(int16_t cx, int16_t cy, int16_t radius, int32_t colour);  // 11
  /// Fills the polygon through count points row by row (a concave one as its row-wise hull).
  virtual void FillPolygon(uint16_t count, const Point* points, int32_t colour);  // 12
  /// Copies source's pixels to the same places of this screen, clipped to both.
  virtual void CopyScreen(Screen& source);  // 13
  /// Writes the rectangle (x1, y1)-(x2, y2) as a sprite (colour 0 left out) to sprite.
  virtual void GetSprite(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2,
                         LargePtr sprite);  // 14
  /// Writes the rectangle (x1, y1)-(x2, y2) as an image block (width, height, pixels) to image.
  virtual void GetImage(int16_t x1, int16_t y1, int16_t x2, int16_t y2, LargePtr image);  // 15
  /// The colour of pixel (x, y); TransparentColour outside the drawable area.
  virtual int32_t GetPixel(int16_t x, int16_t y);  // 16
  /// Draws the horizontal run from (x1, y) to (x2, y), clipped.
  virtual void HLine(int16_t x1, int16_t x2, int16_t y, int32_t colour);  // 17
  /// Draws the line from (x1, y1) to (x2, y2), clipped to the drawable area.
  virtual void Line(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int32_t colour);  // 18
  /// Draws the sprite with its top-left corner at (x, y), clipped.
  virtual void PutSprite(int16_t x, int16_t y, LargePtr sprite);  // 19
  /// Draws the image block with its top-left corner at (x, y), every pixel opaque.
  virtual void PutImage(int16_t x, int16_t y, LargePtr image);  // 20
  /// Sets pixel (x, y) to colour when it lies in the drawable area.
  virtual void PutPixel(int16_t x, int16_t y, int32_t colour);  // 21
  /// Draws the line from (x1, y1) to (x2, y2), whose ends the caller keeps drawable.
  virtual void RawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int32_t colour);  // 22
  /// Draws the outline of the rectangle between the corners (x1, y1) and (x2, y2).
  virtual void Rectangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                         int32_t colour);  // 23
  /// Copies the source rectangle (sx1, sy1)-(sx2, sy2) scaled onto (dx1, dy1)-(dx2, dy2).
  virtual void StretchRect(int16_t dx1, int16_t dy1, int16_t dx2, int16_t dy2, Screen& source,
                           int16_t sx1, int16_t sy1, int16_t sx2, int16_t sy2);  // 24
  /// Draws the vertical run from (x, y1) to (x, y2), clipped.
  virtual void VLine(int16_t x, int16_t y1, int16_t y2, int32_t colour);  // 25
  /// Releases an owned pixel block (selector becomes 0). A derived screen's Destroy calls
  /// this one first, then releases its own resources.
  virtual void Destroy();  // 26
  /// Makes this surface a view of the rectangle (x1, y1)-(x2, y2) of source's pixels.
  virtual void SetView(Screen& source, int16_t x1, int16_t y1, int16_t x2, int16_t y2);  // 27
  /// Mirrors the drawable area top to bottom, in place.
  virtual void FlipVertical();  // 28
  /// Mirrors the drawable area left to right, in place.
  virtual void FlipHorizontal();  // 29
  /// Reads entry index of the palette copy into red, green and blue.
  virtual void GetPaletteEntry(uint8_t index, uint8_t& red, uint8_t& green,
                               uint8_t& blue);  // 30
  /// Sets entry index of the palette copy (a video screen also sets the DAC, 6-bit values).
  virtual void SetPaletteEntry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue);  // 31

  /// Releases nothing: Destroy, called explicitly, releases the pixel block.
  virtual ~Screen() = default;

  /// Offset of pixel (x, y) within selector's memory (unsigned 32-bit sum).
  uint32_t PixelOffset(uint16_t x, uint16_t y) const { return baseOffset + rows[y] + x; }

  // The surface: row offsets, sizes, kind, pixel memory and palette, in this order.
  uint32_t rows[kRows];  ///< offset of row y from baseOffset
  uint16_t width;        ///< row pitch in bytes
  uint16_t height;       ///< rows of the pixel memory
  uint16_t maxX;         ///< last drawable column
  uint16_t maxY;         ///< last drawable row
  uint8_t kind;          ///< SurfaceKind
  uint8_t bitsPerPixel;  ///< 0 without pixel memory, else 8
  uint16_t selector;     ///< pixel memory; 0 = none
  uint32_t baseOffset;   ///< offset of pixel (0, 0)
  uint8_t palette[768];  ///< 256 entries of red, green, blue

  /// Not one of the fields: host bytes of the drawable area, resolved once and kept from one
  /// device operation to the next while *MemoryEpoch keeps its value (screen/pixel_cache.cpp).
  struct PixelCache {
    uint64_t epoch = 0;       ///< the *MemoryEpoch the bytes were resolved at; 0 = none
    uint16_t selector = 0;    ///< the selector they belong to
    uint32_t first = 0;       ///< first offset resolved
    uint32_t last = 0;        ///< last offset resolved
    uint8_t* host = nullptr;  ///< host byte of offset first
  };
  mutable PixelCache pixelCache;  ///< the drawable area's host bytes, when resolved

  /// Not one of the fields: how the library reaches this screen's pixels
  /// (screen/engine/device_engine.h); set by the constructors of the library's screen types.
  const struct DeviceEngine* deviceEngine;
};

}  // namespace glyf
