// A screen without pixel memory that records the calls the generic shapes make to the
// device operations (and to Line), so that shapes can be checked call by call.
#pragma once

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include <glyf/screen/screen.h>

namespace glyf::test {

enum class Op { PutPixel, HLine, VLine, RawLine, Line };

struct Call {
  Op op;
  int a, b, c, d;  // the coordinates in argument order (unused ones 0)
  int32_t colour;
  bool operator==(const Call&) const = default;
};

class RecordingScreen : public Screen {
 public:
  // passLines: Line goes on to the base Line (clipping, then RawLine); otherwise Line
  // calls are only recorded.
  explicit RecordingScreen(uint16_t lastX = 639, uint16_t lastY = 479, bool passLines = false)
      : passLines_(passLines) {
    maxX = lastX;
    maxY = lastY;
  }

  void PutPixel(int16_t x, int16_t y, int32_t colour) override {
    calls.push_back({Op::PutPixel, x, y, 0, 0, colour});
  }
  void HLine(int16_t x1, int16_t x2, int16_t y, int32_t colour) override {
    calls.push_back({Op::HLine, x1, x2, y, 0, colour});
  }
  void VLine(int16_t x, int16_t y1, int16_t y2, int32_t colour) override {
    calls.push_back({Op::VLine, x, y1, y2, 0, colour});
  }
  void RawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int32_t colour) override {
    calls.push_back({Op::RawLine, x1, y1, x2, y2, colour});
  }
  void Line(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int32_t colour) override {
    calls.push_back({Op::Line, x1, y1, x2, y2, colour});
    if (passLines_) Screen::Line(x1, y1, x2, y2, colour);
  }

  // The calls of one kind, in order.
  std::vector<Call> Of(Op op) const {
    std::vector<Call> out;
    for (const Call& c : calls)
      if (c.op == op) out.push_back(c);
    return out;
  }
  // The set of pixels plotted with PutPixel.
  std::set<std::pair<int, int>> Pixels() const {
    std::set<std::pair<int, int>> out;
    for (const Call& c : calls)
      if (c.op == Op::PutPixel) out.insert({c.a, c.b});
    return out;
  }

  std::vector<Call> calls;

 private:
  bool passLines_;
};

}  // namespace glyf::test
