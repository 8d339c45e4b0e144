// The workloads of the peer benchmark and their source patterns.
#include <cstring>

#include "peer.h"

namespace peers {
namespace {

constexpr uint8_t kBackground = 0x55;

// An opaque pattern without the background colour and without 0.
std::vector<uint8_t> ImagePattern(int w, int h) {
  std::vector<uint8_t> p(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t v = uint8_t(1 + (x * 7 + y * 13) % 250);
      p[size_t(y) * w + x] = v == kBackground ? uint8_t(v + 1) : v;
    }
  return p;
}

// Half the pixels transparent: in every row runs of 8 opaque and 8 transparent pixels,
// shifted by 3 columns per row, so each row holds 32 opaque pixels in 4 or 5 runs.
std::vector<uint8_t> SpritePattern(int w, int h) {
  std::vector<uint8_t> p = ImagePattern(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (((x + 3 * y) / 8) % 2 == 1) p[size_t(y) * w + x] = 0;
  return p;
}

int TextPixels(const std::string& text, const GlyphCells& g) {
  int n = 0;
  for (unsigned char c : text) {
    if (int(c) < g.firstCode || int(c) >= g.firstCode + g.count) continue;
    for (int r = 0; r < 8; ++r)
      n += __builtin_popcount(g.rows[size_t(c - g.firstCode) * 8 + r]);
  }
  return n;
}

std::vector<Workload> Make() {
  std::vector<Workload> all;
  auto add = [&](std::string name, Op op, int w, int h) -> Workload& {
    Workload& x = all.emplace_back();
    x.name = std::move(name);
    x.op = op;
    x.width = w;
    x.height = h;
    x.background = kBackground;
    return x;
  };

  {
    Workload& w = add("Clear 640x480", Op::Clear, 640, 480);
    w.expected = 640 * 480;
    w.memoryBound = true;
    w.note = "the banked Clear fills whole 64 KB banks, past the last row too";
  }
  {
    Workload& w = add("Clear 800x600", Op::Clear, 800, 600);
    w.expected = 800 * 600;
    w.memoryBound = true;
    w.note = "the banked Clear fills whole 64 KB banks, past the last row too";
    w.vesaMode = 0x103;
  }
  {
    Workload& w = add("HLine 600", Op::HLine, 640, 480);
    w.x1 = 20, w.x2 = 619, w.y1 = 240;
    w.expected = 600;
    w.memoryBound = true;
  }
  {
    Workload& w = add("VLine 400", Op::VLine, 640, 480);
    w.x1 = 320, w.y1 = 40, w.y2 = 439;
    w.expected = 400;
    w.memoryBound = true;
  }
  {
    Workload& w = add("Bar 200x200", Op::Bar, 640, 480);
    w.x1 = 220, w.y1 = 140, w.x2 = 419, w.y2 = 339;
    w.expected = 200 * 200;
    w.memoryBound = true;
  }
  {
    // Both ends lie outside; every one of the 640 columns gets one pixel.
    Workload& w = add("Line 640 clipped", Op::Line, 640, 480);
    w.x1 = -40, w.y1 = 20, w.x2 = 679, w.y2 = 460;
    w.expected = 640;
    w.note = "SDL draws it with its software renderer's own line method";
  }
  {
    Workload& w = add("Circle r=100", Op::Circle, 640, 480);
    w.x1 = 320, w.y1 = 240, w.radius = 100;
    w.agreement = Agreement::Nearest;
    w.tolerancePercent = 3;
    w.note = "ours reaches radius+1 at the sides, Allegro's circle radius";
  }
  {
    Workload& w = add("FillCircle r=100", Op::FillCircle, 640, 480);
    w.x1 = 320, w.y1 = 240, w.radius = 100;
    w.agreement = Agreement::Nearest;
    w.tolerancePercent = 3;
    w.note = "ours spans radius+1 at the middle rows, Allegro's circlefill radius";
  }
  {
    // A convex pentagon in a 300 x 300 box.
    Workload& w = add("FillPolygon 5 points 300x300", Op::FillPolygon, 640, 480);
    w.points = {{320, 90}, {470, 200}, {413, 389}, {227, 389}, {170, 200}};
    w.agreement = Agreement::Nearest;
    w.tolerancePercent = 3;
    w.note = "the edge rules differ; SDL fills a fan of three triangles with its renderer";
  }
  {
    Workload& w = add("PutImage 320x200", Op::PutImage, 640, 480);
    w.x1 = 160, w.y1 = 140;
    w.sourceWidth = 320, w.sourceHeight = 200;
    w.source = ImagePattern(320, 200);
    w.expected = 320 * 200;
    w.memoryBound = true;
  }
  {
    Workload& w = add("StretchRect 320x200 to 640x400", Op::StretchRect, 640, 480);
    w.x1 = 0, w.y1 = 40, w.x2 = 639, w.y2 = 439;
    w.sourceWidth = 320, w.sourceHeight = 200;
    w.source = ImagePattern(320, 200);
    w.expected = 640 * 400;
    w.note = "SDL through SDL_SoftStretch (SDL_BlitScaled refuses indexed surfaces)";
  }
  {
    Workload& w = add("Sprite 64x64 half transparent", Op::Sprite, 640, 480);
    w.x1 = 288, w.y1 = 208;
    w.sourceWidth = 64, w.sourceHeight = 64;
    w.source = SpritePattern(64, 64);
    w.expected = 64 * 32;
    w.note = "Allegro's RLE sprite, SDL's RLE colour-keyed blit";
  }
  {
    Workload& w = add("Text 40 chars 8x8", Op::Text, 640, 480);
    w.x1 = 160, w.y1 = 236;
    w.text = "Fixed 8x8 cells: forty characters, 1 bpp";
    w.glyphs = &AllegroFontCells();
    w.expected = TextPixels(w.text, *w.glyphs);
    w.note = "ours draws Allegro's font glyphs from a DPF file made of them";
  }
  return all;
}

}  // namespace

const std::vector<Workload>& Workloads() {
  static const std::vector<Workload> all = Make();
  return all;
}

}  // namespace peers
