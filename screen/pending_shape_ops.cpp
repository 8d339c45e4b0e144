// Generic shapes not yet built: empty bodies so the table of virtual operations links.
// Each moves to its own file as it is built.
#include "screen/screen.h"

namespace glyf {

void Screen::Arc(int16_t, int16_t, uint16_t, uint16_t, uint16_t, int32_t) {}
void Screen::Bar(int16_t, int16_t, int16_t, int16_t, int32_t) {}
void Screen::BSpline(uint16_t, const Point*, uint16_t, int32_t) {}
void Screen::Circle(int16_t, int16_t, int16_t, int32_t) {}
void Screen::Bezier(int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t,
                    uint16_t, int32_t) {}
void Screen::QuadCurve(int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, uint16_t, int32_t) {}
void Screen::Polygon(uint16_t, const Point*, int32_t) {}
void Screen::FillCircle(int16_t, int16_t, int16_t, int32_t) {}
void Screen::FillPolygon(uint16_t, const Point*, int32_t) {}
void Screen::Line(int16_t, int16_t, int16_t, int16_t, int32_t) {}
void Screen::Rectangle(int16_t, int16_t, int16_t, int16_t, int32_t) {}

}  // namespace glyf
