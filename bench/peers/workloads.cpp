// The workloads of the peer benchmark and their source patterns.
#include <cmath>
#include <cstring>

#include <tuple>
#include <utility>

#include "peer.h"

namespace peers {
namespace {

// Builds the table of benchmark workloads on first use and hands out a reference to it. Make
// appends one entry per drawing task through its add helper, then fills in coordinates, source
// pixels and either an exact count of expected pixels or a tolerance. The pattern functions supply
// the source images, with 0 as the transparent value, and Opaque and TextPixels count what such
// sources should draw, so those expectations follow the data.
constexpr uint8_t kBackground = 0x55;

// An opaque pattern without the background colour and without 0.
std::vector<uint8_t> ImagePattern(int w, int h) {
  std::vector<uint8_t> p(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The remainder plus 1 lies in 1 to 250, so it is never 0 and fits a byte. At x = 12, y = 0
      // it is 84 + 1 = 85, which is the background 0x55, and the next line stores 86 instead.
      uint8_t v = uint8_t(1 + (x * 7 + y * 13) % 250);
      p[size_t(y) * w + x] = v == kBackground ? uint8_t(v + 1) : v;
    }
  return p;
}

// Half the pixels transparent: in every row runs of 8 opaque and 8 transparent pixels,
// shifted by 3 columns per row, so each row holds 32 opaque pixels in 4 or 5 runs.
std::vector<uint8_t> SpritePattern(int w, int h) {
  std::vector<uint8_t> p = ImagePattern(w, h);
  // In row 1 the sum starts at 3, so columns 0 to 4 stay opaque, 5 to 12 become 0 and 13 opens the
  // next opaque run. Exactly half of each row is opaque only when the width is a multiple of 16.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (((x + 3 * y) / 8) % 2 == 1) p[size_t(y) * w + x] = 0;
  return p;
}

// Opaque inside the disc that the square holds, transparent outside it.
std::vector<uint8_t> DiscPattern(int w, int h) {
  std::vector<uint8_t> p = ImagePattern(w, h);
  // The half width serves as radius and as centre on both axes, so the disc is centred only if w
  // equals h.
  const double r = w / 2.0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The added 0.5 measures from pixel centres and keeps the disc symmetric: in a 64-pixel
      // square, columns 0 and 63 lie at -31.5 and 31.5.
      const double dx = x + 0.5 - r, dy = y + 0.5 - r;
      if (dx * dx + dy * dy > r * r) p[size_t(y) * w + x] = 0;
    }
  return p;
}

// Ragged rows: runs of 3 opaque and 3 transparent pixels, shifted by one column per row.
std::vector<uint8_t> RaggedPattern(int w, int h) {
  std::vector<uint8_t> p = ImagePattern(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (((x + y) / 3) % 2 == 1) p[size_t(y) * w + x] = 0;
  return p;
}

// Counts the nonzero bytes, which are the pixels a blit keyed on 0 draws.
int Opaque(const std::vector<uint8_t>& p) {
  int n = 0;
  for (uint8_t v : p)
    n += v != 0;
  return n;
}

// A regular polygon of n vertices inscribed in the circle of radius r around (cx, cy).
std::vector<Pt> RegularPolygon(int n, int cx, int cy, int r) {
  std::vector<Pt> points;
  for (int i = 0; i < n; ++i) {
    // Vertex 0 sits straight above the centre, and subtracting the cosine allows for y growing
    // downwards, so the vertices run clockwise on the screen. With r = 150 around (320, 240) the
    // first is (320, 90).
    const double a = 6.283185307179586 * i / n;
    points.push_back(
        Pt{cx + int(std::lround(r * std::sin(a))), cy - int(std::lround(r * std::cos(a)))});
  }
  return points;
}

int TextPixels(const std::string& text, const GlyphCells& g) {
  int n = 0;
  for (unsigned char c : text) {
    // A character the font lacks draws nothing and so adds nothing; the check also keeps the index
    // below inside the rows table.
    if (int(c) < g.firstCode || int(c) >= g.firstCode + g.count) continue;
    // A glyph is eight bytes, one per row, and each set bit is one drawn pixel.
    for (int r = 0; r < 8; ++r)
      n += __builtin_popcount(g.rows[size_t(c - g.firstCode) * 8 + r]);
  }
  return n;
}

std::vector<Workload> Make() {
  std::vector<Workload> all;
  auto add = [&](std::string name, Op op, int w, int h) -> Workload& {
    // The returned reference points into the vector, and the next add may reallocate it. Each
    // caller must finish with its entry before adding another.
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
    w.scaling = true;
    w.expected = 640 * 480;
    w.memoryBound = true;
    w.note = "the banked Clear fills whole 64 KB banks, past the last row too";
  }
  {
    Workload& w = add("Clear 800x600", Op::Clear, 800, 600);
    w.scaling = true;
    w.expected = 800 * 600;
    w.memoryBound = true;
    w.note = "the banked Clear fills whole 64 KB banks, past the last row too";
    w.vesaMode = 0x103;
  }
  {
    Workload& w = add("HLine 600", Op::HLine, 640, 480);
    // Both ends are drawn, so the count is 619 - 20 + 1 = 600.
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
    w.limitRequired = true;
  }
  {
    // Both ends lie outside; every one of the 640 columns gets one pixel.
    Workload& w = add("Line 640 clipped", Op::Line, 640, 480);
    // The line spans 719 columns but only 440 rows, so it steps by column. It crosses columns 0
    // and 639 near rows 44 and 436, both on the surface, so only the sides clip it.
    w.x1 = -40, w.y1 = 20, w.x2 = 679, w.y2 = 460;
    w.expected = 640;
    w.note = "SDL draws it with its software renderer's own line method";
  }
  {
    Workload& w = add("Circle r=100", Op::Circle, 640, 480);
    w.scaling = true;
    w.x1 = 320, w.y1 = 240, w.radius = 100;
    // A percentage takes the place of an exact count here, because the peers disagree about the
    // radius.
    w.agreement = Agreement::Nearest;
    w.tolerancePercent = 3;
    w.note = "ours reaches radius+1 at the sides, Allegro's circle radius";
    w.goalAllegro = 0.7;
  }
  {
    Workload& w = add("FillCircle r=100", Op::FillCircle, 640, 480);
    w.x1 = 320, w.y1 = 240, w.radius = 100;
    w.agreement = Agreement::Nearest;
    w.tolerancePercent = 3;
    w.note = "ours spans radius+1 at the middle rows, Allegro's circlefill radius";
    w.limitRequired = true;
    w.goalAllegro = 0.9;
  }
  {
    // A convex pentagon in a 300 x 300 box.
    Workload& w = add("FillPolygon 5 points 300x300", Op::FillPolygon, 640, 480);
    w.scaling = true;
    // The outline has to stay convex: the SDL job fills it as triangles fanned out from the first
    // point.
    w.points = {{320, 90}, {470, 200}, {413, 389}, {227, 389}, {170, 200}};
    w.agreement = Agreement::Nearest;
    w.tolerancePercent = 3;
    w.note = "the edge rules differ; SDL fills a fan of three triangles with its renderer";
    w.limitRequired = true;
  }
  {
    Workload& w = add("PutImage 320x200", Op::PutImage, 640, 480);
    w.x1 = 160, w.y1 = 140;
    w.sourceWidth = 320, w.sourceHeight = 200;
    w.source = ImagePattern(320, 200);
    // ImagePattern yields neither 0 nor the background, so the whole rectangle counts as changed.
    w.expected = 320 * 200;
    w.memoryBound = true;
  }
  {
    Workload& w = add("StretchRect 320x200 to 640x400", Op::StretchRect, 640, 480);
    // The inclusive corners span 640 x 400, exactly twice the source in each direction.
    w.x1 = 0, w.y1 = 40, w.x2 = 639, w.y2 = 439;
    w.sourceWidth = 320, w.sourceHeight = 200;
    w.source = ImagePattern(320, 200);
    w.expected = 640 * 400;
    w.note = "SDL through SDL_SoftStretch (SDL_BlitScaled refuses indexed surfaces)";
  }
  {
    Workload& w = add("Sprite 64x64 half transparent", Op::Sprite, 640, 480);
    w.scaling = true;
    w.x1 = 288, w.y1 = 208;
    w.sourceWidth = 64, w.sourceHeight = 64;
    w.source = SpritePattern(64, 64);
    w.expected = 64 * 32;
    w.note = "Allegro's RLE sprite, SDL's RLE colour-keyed blit";
    w.goalSdl = 0.8;
  }
  // The elements of a braced list are const, so each pattern is copied into its workload and
  // cannot be moved.
  for (const auto& [name, pattern] :
       {std::pair{"Sprite 64x64 disc", DiscPattern(64, 64)},
        std::pair{"Sprite 64x64 ragged runs of 3", RaggedPattern(64, 64)}}) {
    Workload& w = add(name, Op::Sprite, 640, 480);
    w.x1 = 288, w.y1 = 208;
    w.sourceWidth = 64, w.sourceHeight = 64;
    w.source = pattern;
    // Counted, not calculated: 64 columns do not divide evenly into runs of 3, and row 0 of the
    // ragged pattern has 33 opaque pixels.
    w.expected = Opaque(pattern);
    w.note = "Allegro's RLE sprite, SDL's RLE colour-keyed blit";
    w.goalSdl = 0.8;
  }
  for (const auto& [name, format, what] :
       {std::tuple{"Text 40 chars 8x8", FontFormat::Dpf, "a DPF file"},
        std::tuple{"Text 40 chars 8x8 BLF", FontFormat::Blf, "BLF sprites"},
        std::tuple{"Text 40 chars 8x8 BMF", FontFormat::Bmf, "a one-colour BMF font"}}) {
    Workload& w = add(name, Op::Text, 640, 480);
    // Forty cells of 8 pixels take 320 columns, so starting at 160 centres the text on 640.
    w.x1 = 160, w.y1 = 236;
    w.text = "Fixed 8x8 cells: forty characters, 1 bpp";
    // Only a pointer is kept, so the glyph cells must live as long as this table, which is static.
    w.glyphs = &AllegroFontCells();
    w.font = format;
    w.scaling = format == FontFormat::Dpf;
    w.expected = TextPixels(w.text, *w.glyphs);
    w.note = std::string("ours draws Allegro's font glyphs from ") + what +
             " made of them; SDL blits one pre-rendered surface per glyph";
    w.goalSdl = 0.6;
  }

  // Scaling rows: how the time per pixel changes with the size of the work.
  for (const auto& [w_, h_, mode] :
       {std::tuple{320, 200, 0}, std::tuple{1024, 768, 0x105}, std::tuple{1280, 1024, 0x107}}) {
    Workload& w = add("Clear " + std::to_string(w_) + "x" + std::to_string(h_), Op::Clear, w_, h_);
    w.expected = w_ * h_;
    w.memoryBound = true;
    w.vesaMode = uint16_t(mode);
    w.scaling = true;
    w.note = "the banked Clear fills whole 64 KB banks, past the last row too";
  }
  for (int pitch : {640, 2048})
    for (int n : {10, 100, 1000}) {
      // Steep lines: one pixel per row, rows pitch bytes apart.
      Workload& w = add("Line " + std::to_string(n) + " pitch " + std::to_string(pitch), Op::Line,
                        pitch, 1024);
      // For n = 10 the line runs from (20, 10) to (23, 19), ten rows with one pixel each. The
      // longest ends at (353, 1009), still inside the 1024 rows and the narrower pitch.
      w.x1 = 20, w.y1 = 10, w.x2 = 20 + n / 3, w.y2 = 10 + n - 1;
      w.expected = n;
      w.vesaMode = 0;
      w.scaling = true;
      w.note = "SDL draws it with its software renderer's own line method";
    }
  for (int r : {10, 1000}) {
    // Radius 1000 around the centre 1024 reaches from 24 to 2024, which needs the larger surface.
    const int size = r < 200 ? 640 : 2048;
    Workload& w = add("Circle r=" + std::to_string(r), Op::Circle, size, r < 200 ? 480 : 2048);
    w.x1 = size / 2, w.y1 = r < 200 ? 240 : 1024, w.radius = r;
    w.agreement = Agreement::Nearest;
    // One pixel of radius is 10 percent at r = 10 but 1 percent at r = 100, so the small circle
    // gets a wider tolerance.
    w.tolerancePercent = r < 20 ? 25 : 3;
    w.vesaMode = r < 200 ? 0x101 : 0;
    w.scaling = true;
    w.note = "ours reaches radius+1 at the sides, Allegro's circle radius";
    w.goalAllegro = 0.7;
  }
  for (int n : {50, 500}) {
    Workload& w = add("FillPolygon " + std::to_string(n) + " points", Op::FillPolygon, 640, 480);
    w.points = RegularPolygon(n, 320, 240, 150);
    w.agreement = Agreement::Nearest;
    w.tolerancePercent = 3;
    w.scaling = true;
    w.note = "the edge rules differ; SDL fills a fan of triangles with its renderer";
  }
  for (int n : {1, 10, 100}) {
    Workload& w = add("Text " + std::to_string(n) + " chars 8x8", Op::Text, 1024, 768);
    w.x1 = 0, w.y1 = 380;
    w.text.clear();
    for (int i = 0; i < n; ++i)
      w.text += char('A' + i % 26);
    w.glyphs = &AllegroFontCells();
    w.expected = TextPixels(w.text, *w.glyphs);
    w.vesaMode = 0x105;
    w.scaling = true;
    w.note = "ours draws Allegro's font glyphs from a DPF file made of them";
    w.goalSdl = 0.6;
  }
  for (int n : {16, 128}) {
    Workload& w = add("Sprite " + std::to_string(n) + "x" + std::to_string(n) + " half transparent",
                      Op::Sprite, 640, 480);
    w.x1 = 320 - n / 2, w.y1 = 240 - n / 2;
    w.sourceWidth = n, w.sourceHeight = n;
    w.source = SpritePattern(n, n);
    // Both sizes are multiples of 16, so this comes to half the square: 128 pixels for 16 x 16 and
    // 8192 for 128 x 128.
    w.expected = Opaque(w.source);
    w.scaling = true;
    w.note = "Allegro's RLE sprite, SDL's RLE colour-keyed blit";
    w.goalSdl = 0.8;
  }
  return all;
}

}  // namespace

const std::vector<Workload>& Workloads() {
  // Jobs such as the SDL one keep references to these entries, so the table is built once and
  // stays const.
  static const std::vector<Workload> all = Make();
  return all;
}

}  // namespace peers
