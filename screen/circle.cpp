#include <glyf/screen/engine/device_engine.h>
#include <glyf/screen/screen.h>
#include <glyf/screen/shape_math.h>

namespace glyf {

// Circle: the outline's stepping, four symmetric pixels per step through PutPixel.
// The stepping runs in 32 bits. It plots the pixels of 16-bit stepping wherever that does
// not overflow; from a radius of about 10000 up the 16-bit decision variable wraps and
// that loop never ends, while this one draws the true outline of every radius. Pixels
// whose coordinates leave the int16 range lie off every surface and are not plotted. On a
// screen whose PutPixel is the library's own the engine plots the same pixels.
void Screen::Circle(int16_t cx, int16_t cy, int16_t radius, int32_t colour) {
  if (const DeviceEngine* own = OwnDevice(*this))
    return own->circle(*this, cx, cy, radius, uint8_t(uint32_t(colour) & 0xFF));
  // x never passes radius + 1 and y never radius: when that whole box lies in the int16
  // range, no point needs the test.
  const bool inside =
      radius < 0 ||
      (IsCoordinate(int32_t(cx) - radius - 2) && IsCoordinate(int32_t(cx) + radius + 2) &&
       IsCoordinate(int32_t(cy) - radius) && IsCoordinate(int32_t(cy) + radius));
  auto plot = [&](int32_t x, int32_t y) {
    if (!inside && !(IsCoordinate(x) && IsCoordinate(y))) return;
    PutPixel(static_cast<int16_t>(x), static_cast<int16_t>(y), colour);
  };
  CircleSteps(radius, [&](int32_t x, int32_t y) {
    plot(cx + x, cy + y);
    plot(cx + x, cy - y);
    plot(cx - x, cy + y);
    plot(cx - x, cy - y);
  });
}

}  // namespace glyf
