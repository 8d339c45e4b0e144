// Segment clipping, the edge rasteriser and every shape, with arbitrary int16 arguments, on
// a small memory surface with guard bytes around it and with guard entries around
// SpanTable.
//
// Input: control values, then the payload (the points of Polygon, BSpline, FillPolygon:
// x, y as int16 each).
//   uint8  op       op % 16 chooses the operation (see Run)
//   uint8  mode     bit 0: coordinates near the surface (else as they come); bit 1: curve
//                   steps as they come (else below 512)
//   uint8  w, h     the surface: 1 + w % 64 by 1 + h % 48
//   uint16 maxX, maxY   the area of ClipLine and ClipLineRows
//   int16  a[0..7]  coordinates and radii
//   uint16 steps, start, end   curve steps, arc angles
//   uint8  colour
//
// Findings: a protection fault or sanitizer report, a changed guard byte or guard entry,
// ClipLine or ClipLineRows giving a point outside the area (or off the segment, or moving
// coordinates when it reports nothing visible, or reporting nothing visible for a segment
// that crosses the area well inside it), and RasterizeEdge recording other than one point
// per major coordinate, each within half a pixel of the edge.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <glyf/screen/clip_line.h>
#include <glyf/screen/rasterize_edge.h>
#include <glyf/screen/span_table.h>
#include "fuzz/reliability_support.h"

namespace glyf::fuzzing {
namespace {

constexpr int kGuardEntries = 16;
constexpr SpanEntry kGuardEntry{0x5A5A, -0x5A5B};

// SpanTable between guard entries while an input runs.
class GuardedSpanTable {
 public:
  GuardedSpanTable() : entries_(new SpanEntry[kSpanRows + 2 * kGuardEntries]) {}
  ~GuardedSpanTable() { delete[] entries_; }
  void Install() {
    for (int i = 0; i < kSpanRows + 2 * kGuardEntries; ++i)
      entries_[i] = kGuardEntry;
    saved_ = SpanTable;
    SpanTable = entries_ + kGuardEntries;
  }
  void Remove() { SpanTable = saved_; }
  bool Intact() const {
    for (int i = 0; i < kGuardEntries; ++i) {
      const SpanEntry& a = entries_[i];
      const SpanEntry& b = entries_[kGuardEntries + kSpanRows + i];
      if (a.left != kGuardEntry.left || a.right != kGuardEntry.right ||
          b.left != kGuardEntry.left || b.right != kGuardEntry.right)
        return false;
    }
    return true;
  }

 private:
  SpanEntry* entries_;
  SpanEntry* saved_ = nullptr;
};

GuardedSurface* surface = nullptr;
GuardedSpanTable* table = nullptr;

int64_t Cross(int64_t ax, int64_t ay, int64_t bx, int64_t by) {
  return ax * by - ay * bx;
}

// Whether the segment meets the area shrunk by two pixels on every side (Liang-Barsky in
// floating point): a segment that does is visible whatever the rounding of the clipper.
bool CrossesWellInside(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t maxX, int32_t maxY) {
  if (maxX < 6 || maxY < 6) return false;
  double t0 = 0, t1 = 1;
  const double dx = x2 - x1, dy = y2 - y1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1 - 2.0, maxX - 2.0 - x1, y1 - 2.0, maxY - 2.0 - y1};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0)
      t0 = std::max(t0, t);
    else
      t1 = std::min(t1, t);
  }
  // Some length inside, not a touch.
  return t1 - t0 > 1e-6 && (t1 - t0) * std::hypot(dx, dy) > 0.5;
}

bool Moderate(std::initializer_list<int32_t> values) {
  for (int32_t v : values)
    if (v < -8191 || v > 8191) return false;
  return true;
}

// A clipped endpoint (rx, ry) of the segment A-B lies between A and B (bounding box) and
// within one unit, along one axis, of the line through them.
bool OnSegment(int32_t rx, int32_t ry, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  if (rx < std::min(x1, x2) || rx > std::max(x1, x2) || ry < std::min(y1, y2) ||
      ry > std::max(y1, y2))
    return false;
  const int64_t dx = x2 - x1, dy = y2 - y1;
  const int64_t c = std::llabs(Cross(dx, dy, rx - x1, ry - y1));
  return c == 0 || c < std::max(std::llabs(dx), std::llabs(dy));
}

void CheckClipLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint16_t maxX, uint16_t maxY) {
  int16_t a = x1, b = y1, c = x2, d = y2;
  const bool visible = ClipLine(a, b, c, d, maxX, maxY);
  const bool inside = Outcode(x1, y1, maxX, maxY) == 0 && Outcode(x2, y2, maxX, maxY) == 0;
  if (!visible) {
    if (a != x1 || b != y1 || c != x2 || d != y2)
      Finding("ClipLine moved coordinates of an invisible segment");
    if (inside) Finding("ClipLine rejected a segment inside the area");
    if (Moderate({x1, y1, x2, y2, maxX, maxY}) && CrossesWellInside(x1, y1, x2, y2, maxX, maxY))
      Finding("ClipLine rejected a segment that crosses the area");
    return;
  }
  for (int32_t x : {int32_t(a), int32_t(c)})
    if (x < 0 || x > int32_t(maxX)) Finding("ClipLine gave an x outside the area");
  for (int32_t y : {int32_t(b), int32_t(d)})
    if (y < 0 || y > int32_t(maxY)) Finding("ClipLine gave a y outside the area");
  if (inside && (a != x1 || b != y1 || c != x2 || d != y2))
    Finding("ClipLine moved a segment that lies inside the area");
  if (Moderate({x1, y1, x2, y2, maxX, maxY})) {
    if (!OnSegment(a, b, x1, y1, x2, y2) || !OnSegment(c, d, x1, y1, x2, y2))
      Finding("ClipLine gave a point off the segment");
    // The first endpoint stays first: the clipped part runs the segment's way (a pixel of
    // rounding aside).
    const int64_t along = int64_t(c - a) * (x2 - x1) + int64_t(d - b) * (y2 - y1);
    if (along < -(std::llabs(x2 - x1) + std::llabs(y2 - y1)))
      Finding("ClipLine reversed the segment");
  }
}

void CheckClipLineRows(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint16_t maxY) {
  int16_t a = x1, b = y1, c = x2, d = y2;
  const bool visible = ClipLineRows(a, b, c, d, maxY);
  const auto inRows = [&](int32_t y) { return y >= 0 && y <= int32_t(maxY); };
  if (!visible) {
    if (a != x1 || b != y1 || c != x2 || d != y2)
      Finding("ClipLineRows moved coordinates of an invisible segment");
    if (inRows(y1) || inRows(y2))
      Finding("ClipLineRows rejected a segment with an end in the rows");
    return;
  }
  if (!inRows(b) || !inRows(d)) Finding("ClipLineRows gave a y outside the rows");
  if (inRows(y1) && inRows(y2) && (a != x1 || b != y1 || c != x2 || d != y2))
    Finding("ClipLineRows moved a segment that lies inside the rows");
  if (Moderate({x1, y1, x2, y2, maxY}) &&
      (!OnSegment(a, b, x1, y1, x2, y2) || !OnSegment(c, d, x1, y1, x2, y2)))
    Finding("ClipLineRows gave a point off the segment");
}

void CheckEdge(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  const int64_t dx = int64_t(x2) - x1, dy = int64_t(y2) - y1;
  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  const int64_t span = xMajor ? std::llabs(dx) : std::llabs(dy);
  const int32_t low = xMajor ? std::min(x1, x2) : std::min(y1, y2);
  static std::vector<uint8_t> seen;
  seen.assign(size_t(span) + 1, 0);
  int64_t count = 0;
  // Each point the generator records, as (x, y): one per major coordinate from one end to
  // the other, its minor coordinate within half a pixel of the edge.
  WalkEdge(x1, y1, x2, y2, [&](int16_t major, int16_t minor) {
    const int32_t px = EdgeAxesExchanged ? minor : major;
    const int32_t py = EdgeAxesExchanged ? major : minor;
    const int64_t at = int64_t(xMajor ? px : py) - low;
    if (at < 0 || at > span || seen[size_t(at)])
      Finding("RasterizeEdge missed or repeated a major coordinate");
    seen[size_t(at)] = 1;
    ++count;
    const int64_t c = std::llabs(Cross(dx, dy, px - x1, py - y1));
    if (span != 0 && 2 * c > span)
      Finding("RasterizeEdge recorded a point more than half a pixel off");
  });
  if (count != span + 1) Finding("RasterizeEdge recorded other than one point per major step");

  // Through the table: rows outside it record nothing, and nothing passes its guards.
  RasterizeEdge(x1, y1, x2, y2);
}

int16_t Coordinate(int16_t raw, bool near, int32_t size) {
  if (!near) return raw;
  return int16_t(-100 + int32_t(uint16_t(raw) % uint32_t(size + 200)));
}

std::vector<Point> PointsOf(const uint8_t* bytes, size_t n, bool near, uint16_t w, uint16_t h,
                            size_t most) {
  std::vector<Point> points;
  for (size_t i = 0; i + 4 <= n && points.size() < most; i += 4) {
    const int16_t x = int16_t(bytes[i] | bytes[i + 1] << 8);
    const int16_t y = int16_t(bytes[i + 2] | bytes[i + 3] << 8);
    points.push_back(Point{Coordinate(x, near, w), Coordinate(y, near, h)});
  }
  return points;
}

std::vector<Bytes> MakeSeeds() {
  std::vector<Bytes> seeds;
  const int16_t args[][8] = {{10, 10, 300, 150, 0, 0, 0, 0},
                             {-20, 5, -1, 150, 0, 0, 0, 0},
                             {-10, 5, 10, 15, 0, 0, 0, 0},
                             {5, -20, 5, 250, 0, 0, 0, 0},
                             {-5, 3, 3, -5, 0, 0, 0, 0},
                             {-2, 5, 1, -2, 0, 0, 0, 0},
                             {400, -50, -100, 300, 0, 0, 0, 0},
                             {-500, -10, 800, 10, 0, 0, 0, 0},
                             {0, 0, 8, 4, 0, 2, 7, 0},
                             {20, 12, 9, 30, 5, -4, 40, 2},
                             {-32768, 32767, 32767, -32768, 1, -1, 0, 0}};
  const Bytes points = {0, 0, 0, 0, 10, 0, 0, 0, 0, 0, 10, 0, 246, 255, 20, 0, 40, 0, 5, 0};
  uint8_t n = 0;
  for (uint8_t op = 0; op < 16; ++op) {
    for (const auto& a : args) {
      if (++n % 3 != 0 && op > 2) continue;
      SeedBuilder b;
      b.Put(op).Put(uint8_t(op & 1)).Put(uint8_t(36)).Put(uint8_t(22));
      b.Put(uint16_t(319)).Put(uint16_t(199));
      for (int16_t v : a)
        b.Put(v);
      b.Put(uint16_t(8)).Put(uint16_t(0)).Put(uint16_t(270)).Put(uint8_t(9)).Append(points);
      seeds.push_back(b.bytes);
    }
  }
  return seeds;
}

void Run(Controls& c) {
  const uint8_t op = c.Take<uint8_t>() % 16;
  const uint8_t mode = c.Take<uint8_t>();
  const uint16_t w = uint16_t(1 + c.Take<uint8_t>() % 64);
  const uint16_t h = uint16_t(1 + c.Take<uint8_t>() % 48);
  const uint16_t maxX = c.Take<uint16_t>();
  const uint16_t maxY = c.Take<uint16_t>();
  int16_t raw[8];
  for (int16_t& v : raw)
    v = c.Take<int16_t>();
  uint16_t steps = c.Take<uint16_t>();
  const uint16_t start = c.Take<uint16_t>();
  const uint16_t end = c.Take<uint16_t>();
  const int32_t colour = c.Take<uint8_t>();
  if (!(mode & 2)) steps %= 512;
  const bool near = mode & 1;
  int16_t a[8];
  for (int i = 0; i < 8; ++i)
    a[i] = Coordinate(raw[i], near, i % 2 == 0 ? w : h);

  surface->Reset(w, h);
  Screen& s = surface->view();
  const std::vector<Point> points = PointsOf(c.rest(), c.restSize(), near, w, h, 64);
  const uint16_t count = uint16_t(points.size());
  switch (op) {
    case 0:
      CheckClipLine(raw[0], raw[1], raw[2], raw[3], maxX, maxY);
      CheckClipLine(a[0], a[1], a[2], a[3], w - 1, h - 1);
      break;
    case 1:
      CheckClipLineRows(raw[0], raw[1], raw[2], raw[3], maxY);
      CheckClipLineRows(a[0], a[1], a[2], a[3], h - 1);
      break;
    case 2:
      CheckEdge(raw[0], raw[1], raw[2], raw[3]);
      CheckEdge(a[0], a[1], a[2], a[3]);
      break;
    case 3:
      s.Line(a[0], a[1], a[2], a[3], colour);
      break;
    case 4:
      s.Circle(a[0], a[1], a[2], colour);
      break;
    case 5:
      s.Arc(a[0], a[1], uint16_t(a[2]), start, end, colour);
      break;
    case 6:
      s.Rectangle(a[0], a[1], a[2], a[3], colour);
      break;
    case 7:
      s.Polygon(count, points.data(), colour);
      break;
    case 8:
      s.Bezier(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], steps, colour);
      break;
    case 9:
      s.BSpline(std::min<uint16_t>(count, 12), points.data(), steps, colour);
      break;
    case 10:
      s.QuadCurve(a[0], a[1], a[2], a[3], a[4], a[5], steps, colour);
      break;
    case 11:
      s.Bar(a[0], a[1], a[2], a[3], colour);
      break;
    case 12:
      s.FillCircle(a[0], a[1], a[2], colour);
      break;
    case 13:
      s.FillPolygon(count, points.data(), colour);
      break;
    case 14:
      s.HLine(a[0], a[1], a[2], colour);
      s.VLine(a[3], a[4], a[5], colour);
      s.PutPixel(a[6], a[7], colour);
      break;
    default: {
      // The same polygon on the surface's own coordinates and across its edges.
      std::vector<Point> moved = points;
      for (Point& p : moved)
        p = Point{int16_t(p.x + a[0] % 64), int16_t(p.y + a[1] % 64)};
      s.FillPolygon(count, moved.data(), colour);
      s.Polygon(count, moved.data(), colour);
      break;
    }
  }
  if (!surface->Intact()) Finding("a shape wrote outside the surface");
}

}  // namespace
}  // namespace glyf::fuzzing

using namespace glyf;
using namespace glyf::fuzzing;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartMachine();
  WriteSeeds(MakeSeeds);
  surface = new GuardedSurface(64, 48);
  table = new GuardedSpanTable();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Controls c(data, size);
  table->Install();
  Run(c);
  const bool intact = table->Intact();
  table->Remove();
  if (!intact) Finding("a shape wrote outside SpanTable");
  return 0;
}
