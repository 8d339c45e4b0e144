// Screen: the 8-bit drawing surface. Pixels live in memory named by a selector and are
// addressed with 32-bit offsets: pixel (x, y) is at baseOffset + rows[y] + x. The 32
// virtual operations keep the order of the table of virtual operations; the generic ones
// reach pixels only through the device operations of the same table.
#pragma once

#include <cstdint>

#include <glyf/screen/large_block.h>

namespace glyf {

struct DeviceEngine;

enum SurfaceKind : uint8_t {
  None = 0,       // no pixel memory; selector 0
  OwnBuffer = 1,  // owns a large block of width x height bytes
  Foreign = 2,    // video memory or a view: someone else's pixels
};

// The value GetPixel returns outside a surface and the value sprites leave out.
constexpr int32_t TransparentColour = 0;

#pragma pack(push, 1)
struct Point {
  int16_t x;
  int16_t y;
};
#pragma pack(pop)
static_assert(sizeof(Point) == 4);

class Screen {
 public:
  static constexpr int kRows = 4096;

  // Makes an empty surface: no pixel memory, every field 0 (the palette keeps what the
  // storage held).
  Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // Gives the surface its own zero-filled block of width x height bytes; false when it
  // already owns one, draws into the video window, or the size is refused.
  bool AllocBuffer(uint16_t width, uint16_t height);

  // The virtual operations. Each ends with its place in the table, which the fonts and
  // derived screens rely on: the generic ones reach pixels only through the device ones.
  virtual void Arc(int16_t cx, int16_t cy, uint16_t radius, uint16_t startAngle, uint16_t endAngle,
                   int32_t colour);                                                  // 0
  virtual void Bar(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int32_t colour);  // 1
  virtual int32_t SpriteSize(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2);    // 2
  virtual void BSpline(uint16_t count, const Point* points, uint16_t steps,
                       int32_t colour);                                         // 3
  virtual void Circle(int16_t cx, int16_t cy, int16_t radius, int32_t colour);  // 4
  virtual void Clear(int32_t colour);                                           // 5
  virtual void CopyRect(int16_t x, int16_t y, Screen& source, int16_t x1, int16_t y1, int16_t x2,
                        int16_t y2);  // 6
  virtual void Bezier(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                      int16_t x3, int16_t y3, uint16_t steps, int32_t colour);  // 7
  virtual void QuadCurve(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                         uint16_t steps, int32_t colour);                           // 8
  virtual void Polygon(uint16_t count, const Point* points, int32_t colour);        // 9
  virtual int32_t ImageSize(int16_t x1, int16_t y1, int16_t x2, int16_t y2);        // 10
  virtual void FillCircle(int16_t cx, int16_t cy, int16_t radius, int32_t colour);  // 11
  virtual void FillPolygon(uint16_t count, const Point* points, int32_t colour);    // 12
  virtual void CopyScreen(Screen& source);                                          // 13
  virtual void GetSprite(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2,
                         LargePtr sprite);                                                // 14
  virtual void GetImage(int16_t x1, int16_t y1, int16_t x2, int16_t y2, LargePtr image);  // 15
  virtual int32_t GetPixel(int16_t x, int16_t y);                                         // 16
  virtual void HLine(int16_t x1, int16_t x2, int16_t y, int32_t colour);                  // 17
  virtual void Line(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int32_t colour);      // 18
  virtual void PutSprite(int16_t x, int16_t y, LargePtr sprite);                          // 19
  virtual void PutImage(int16_t x, int16_t y, LargePtr image);                            // 20
  virtual void PutPixel(int16_t x, int16_t y, int32_t colour);                            // 21
  virtual void RawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int32_t colour);   // 22
  virtual void Rectangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                         int32_t colour);  // 23
  virtual void StretchRect(int16_t dx1, int16_t dy1, int16_t dx2, int16_t dy2, Screen& source,
                           int16_t sx1, int16_t sy1, int16_t sx2, int16_t sy2);  // 24
  virtual void VLine(int16_t x, int16_t y1, int16_t y2, int32_t colour);         // 25
  // Releases an owned pixel block (selector becomes 0). A derived screen's Destroy calls
  // this one first, then releases its own resources.
  virtual void Destroy();                                                                // 26
  virtual void SetView(Screen& source, int16_t x1, int16_t y1, int16_t x2, int16_t y2);  // 27
  virtual void FlipVertical();                                                           // 28
  virtual void FlipHorizontal();                                                         // 29
  virtual void GetPaletteEntry(uint8_t index, uint8_t& red, uint8_t& green,
                               uint8_t& blue);                                            // 30
  virtual void SetPaletteEntry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue);  // 31

  // Releases nothing: Destroy, called explicitly, releases the pixel block.
  virtual ~Screen() = default;

  // Offset of pixel (x, y) within selector's memory (unsigned 32-bit sum).
  uint32_t PixelOffset(uint16_t x, uint16_t y) const { return baseOffset + rows[y] + x; }

  // The surface: row offsets, sizes, kind, pixel memory and palette, in this order.
  uint32_t rows[kRows];  // offset of row y from baseOffset
  uint16_t width;        // row pitch in bytes
  uint16_t height;       // rows of the pixel memory
  uint16_t maxX;         // last drawable column
  uint16_t maxY;         // last drawable row
  uint8_t kind;          // SurfaceKind
  uint8_t bitsPerPixel;  // 0 without pixel memory, else 8
  uint16_t selector;     // pixel memory; 0 = none
  uint32_t baseOffset;   // offset of pixel (0, 0)
  uint8_t palette[768];  // 256 entries of red, green, blue

  // Not one of the fields: host bytes of the drawable area, resolved once and kept from one
  // device operation to the next while *MemoryEpoch keeps its value (screen/pixel_cache.cpp).
  struct PixelCache {
    uint64_t epoch = 0;
    uint16_t selector = 0;
    uint32_t first = 0;  // offsets first..last of selector
    uint32_t last = 0;
    uint8_t* host = nullptr;  // host byte of offset first
  };
  mutable PixelCache pixelCache;

  // Not one of the fields: how the library reaches this screen's pixels
  // (screen/engine/device_engine.h); set by the constructors of the library's screen types.
  const struct DeviceEngine* deviceEngine;
};

}  // namespace glyf
