// Segment clipping against a screen's drawable area, before a segment reaches the device
// line (ClipLine) or the edge rasteriser of the filled polygons (ClipLineRows).
#pragma once

#include <cstdint>

namespace glyf {

/// Outcode bits: where a point lies relative to columns 0..maxX and rows 0..maxY.
enum OutcodeBit : uint8_t {
  kLeftOfArea = 8,   ///< x < 0
  kRightOfArea = 4,  ///< x > maxX
  kAboveArea = 2,    ///< y < 0
  kBelowArea = 1,    ///< y > maxY
};

/// The 4-bit outcode of (x, y); comparisons on the true values (negative is never > max).
inline uint8_t Outcode(int16_t x, int16_t y, uint16_t maxX, uint16_t maxY) {
  uint8_t code = 0;
  if (x < 0) code |= kLeftOfArea;
  if (int32_t{x} > int32_t{maxX}) code |= kRightOfArea;
  if (y < 0) code |= kAboveArea;
  if (int32_t{y} > int32_t{maxY}) code |= kBelowArea;
  return code;
}

/// Clips (x1,y1)-(x2,y2) to 0..maxX x 0..maxY. True when some part is visible: the
/// coordinates then hold that part, first endpoint first. False leaves them unchanged.
bool ClipLine(int16_t& x1, int16_t& y1, int16_t& x2, int16_t& y2, uint16_t maxX, uint16_t maxY);

/// The same against rows 0..maxY only; the x values are not bounded.
bool ClipLineRows(int16_t& x1, int16_t& y1, int16_t& x2, int16_t& y2, uint16_t maxY);

}  // namespace glyf
