// Equivalence: for every card profile and for modes 13h, 101h and 103h, one seeded script
// of device and generic operations (thousands of calls: runs across bank ends, images and
// sprites at and beyond every edge, copies and scaled copies from memory surfaces) leaves
// the visible frame of the VesaScreen byte-identical to a memory surface of the same
// geometry given the same script, and to the same script through the linear frame buffer.
// Values the script reads back (GetPixel, GetImage, GetSprite, SpriteSize, ImageSize)
// must agree too.
//
// Compared by their own rule or left out, because the banked path defines them otherwise:
// - Clear: the banked Clear fills whole banks, past the frame; only the frame is compared
//   here (the banks are checked in banked_ops_test.cpp).
// - Copies from video memory into banked video memory (CopyRect, CopyScreen and
//   StretchRect with a source drawing through the window) are refused by the banked path;
//   the script copies from memory surfaces only.
// - SetPaletteEntry: the video screen keeps 6-bit DAC values, a memory surface the bytes
//   it was given; the script leaves the palette alone (mode_setting_test.cpp covers it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <sstream>

#include <glyf/screen/startup.h>
#include "vesa_test_support.h"

namespace glyf::test {
namespace {

enum Kind {
  kClear,
  kPutPixel,
  kGetPixel,
  kHLine,
  kBankRun,
  kVLine,
  kRawLine,
  kLine,
  kBar,
  kRectangle,
  kCircle,
  kFillCircle,
  kArc,
  kPolygon,
  kFillPolygon,
  kBezier,
  kQuadCurve,
  kBSpline,
  kImage,
  kSprite,
  kSpriteAgain,
  kSpriteSize,
  kImageSize,
  kCopyRect,
  kCopyScreen,
  kStretchRect,
  kFlipVertical,
  kFlipHorizontal,
  kKinds
};

const char* const kKindNames[kKinds] = {"Clear",
                                        "PutPixel",
                                        "GetPixel",
                                        "HLine",
                                        "HLine across a bank end",
                                        "VLine",
                                        "RawLine",
                                        "Line",
                                        "Bar",
                                        "Rectangle",
                                        "Circle",
                                        "FillCircle",
                                        "Arc",
                                        "Polygon",
                                        "FillPolygon",
                                        "Bezier",
                                        "QuadCurve",
                                        "BSpline",
                                        "GetImage+PutImage",
                                        "GetSprite+PutSprite",
                                        "PutSprite",
                                        "SpriteSize",
                                        "ImageSize",
                                        "CopyRect",
                                        "CopyScreen",
                                        "StretchRect",
                                        "FlipVertical",
                                        "FlipHorizontal"};

struct Op {
  Kind kind;
  int16_t a[12];
  int32_t colour;
  uint16_t count;
  Point points[8];
};

// The script: a pure function of the seed and the geometry.
class ScriptMaker {
 public:
  ScriptMaker(uint32_t seed, int width, int height, uint16_t pitch)
      : rng_(seed), w_(width), h_(height), pitch_(pitch) {}

  std::vector<Op> Make(int count) {
    std::vector<Op> ops;
    for (int i = 0; i < count; ++i)
      ops.push_back(Next());
    return ops;
  }

 private:
  int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  // Mostly near the surface, sometimes on its edges, now and then anywhere.
  int16_t Coord(int max) {
    const int r = Uniform(0, 99);
    if (r < 80) return int16_t(Uniform(-40, max + 40));
    if (r < 95) {
      const int edges[] = {-1, 0, 1, max - 1, max, max + 1};
      return int16_t(edges[Uniform(0, 5)]);
    }
    return int16_t(Uniform(-32768, 32767));
  }
  int16_t X() { return Coord(w_ - 1); }
  int16_t Y() { return Coord(h_ - 1); }
  int16_t Inside(int max) { return int16_t(Uniform(0, max)); }
  // A sprite's or an image's corner placed at or over an edge.
  int16_t EdgePlace(int max, int size) {
    const int places[] = {-size - 1,      -size + 1,      -size / 2,  -1,  0,      1,
                          max - size / 2, max - size + 1, max - size, max, max + 1};
    return Uniform(0, 3) == 0 ? int16_t(Uniform(-size, max + 1)) : int16_t(places[Uniform(0, 10)]);
  }
  int16_t Radius() { return int16_t(Uniform(0, 9) == 0 ? Uniform(0, 3000) : Uniform(0, 400)); }

  Op Next() {
    static const int weights[kKinds] = {1, 8, 6, 8, 6, 6, 6, 8, 4, 4, 3, 3, 3, 3,
                                        3, 3, 3, 3, 5, 6, 6, 2, 2, 5, 2, 3, 1, 1};
    int total = 0;
    for (int wgt : weights)
      total += wgt;
    int pick = Uniform(0, total - 1), k = 0;
    while (pick >= weights[k])
      pick -= weights[k++];
    Op op{};
    op.kind = Kind(k);
    op.colour = int32_t(rng_());
    for (int16_t& v : op.a)
      v = X();
    switch (op.kind) {
      case kPutPixel:
      case kGetPixel:
        op.a[0] = X();
        op.a[1] = Y();
        break;
      case kHLine:
        op.a[2] = Y();
        break;
      case kBankRun: {
        // A row holding a 64 KB boundary, and a run over it.
        const uint32_t banks = (uint32_t(pitch_) * h_) >> 16;
        const uint32_t boundary = uint32_t(Uniform(1, int(banks > 0 ? banks : 1))) << 16;
        const int row = int(boundary / pitch_), column = int(boundary % pitch_);
        op.a[2] = int16_t(row < h_ ? row : h_ - 1);
        op.a[0] = int16_t(column - Uniform(0, 300));
        op.a[1] = int16_t(column + Uniform(-1, 300));
        break;
      }
      case kVLine:
        op.a[1] = Y();
        op.a[2] = Y();
        break;
      case kRawLine:  // the caller's endpoints lie inside, as Line leaves them
        op.a[0] = Inside(w_ - 1);
        op.a[1] = Inside(h_ - 1);
        op.a[2] = Inside(w_ - 1);
        op.a[3] = Inside(h_ - 1);
        break;
      case kLine:
      case kBar:
      case kRectangle:
        op.a[1] = Y();
        op.a[3] = Y();
        break;
      case kCircle:
      case kFillCircle:
        op.a[1] = Y();
        op.a[2] = Radius();
        break;
      case kArc:
        op.a[1] = Y();
        op.a[2] = Radius();
        op.a[3] = int16_t(Uniform(0, 400));
        op.a[4] = int16_t(Uniform(0, 400));
        break;
      case kPolygon:
      case kFillPolygon:
      case kBSpline:
        op.count = uint16_t(Uniform(0, 8));
        for (Point& p : op.points)
          p = Point{X(), Y()};
        op.a[0] = int16_t(Uniform(1, 24));  // BSpline steps
        break;
      case kBezier:
      case kQuadCurve:
        for (int i = 1; i < 8; i += 2)
          op.a[i] = Y();
        op.a[8] = int16_t(Uniform(1, 40));
        break;
      case kImage: {
        // GetImage of a rectangle (corners in any order, maybe partly outside), PutImage of
        // it at or over an edge.
        const int iw = Uniform(1, 120), ih = Uniform(1, 90);
        op.a[0] = int16_t(Uniform(-20, w_ - 1));
        op.a[1] = int16_t(Uniform(-20, h_ - 1));
        op.a[2] = int16_t(op.a[0] + iw - 1);
        op.a[3] = int16_t(op.a[1] + ih - 1);
        if (Uniform(0, 3) == 0) std::swap(op.a[0], op.a[2]);
        op.a[4] = EdgePlace(w_ - 1, iw);
        op.a[5] = EdgePlace(h_ - 1, ih);
        break;
      }
      case kSprite:
      case kSpriteSize: {
        const int sw = Uniform(1, 80), sh = Uniform(1, 60);
        op.a[0] = int16_t(Uniform(-10, w_ - 1));
        op.a[1] = int16_t(Uniform(-10, h_ - 1));
        op.a[2] = int16_t(op.a[0] + sw - 1);
        op.a[3] = int16_t(op.a[1] + sh - 1);
        op.a[4] = EdgePlace(w_ - 1, sw);
        op.a[5] = EdgePlace(h_ - 1, sh);
        break;
      }
      case kSpriteAgain:
        op.a[4] = EdgePlace(w_ - 1, 60);
        op.a[5] = EdgePlace(h_ - 1, 40);
        break;
      case kImageSize:
        break;
      case kCopyRect:  // from the 700 x 500 source; corners in any order
        op.a[1] = Y();
        op.a[2] = int16_t(Uniform(-20, 720));
        op.a[3] = int16_t(Uniform(-20, 520));
        op.a[4] = int16_t(op.a[2] + Uniform(-10, 300));
        op.a[5] = int16_t(op.a[3] + Uniform(-10, 200));
        break;
      case kCopyScreen:
        op.a[0] = int16_t(Uniform(0, 1));  // which source
        break;
      case kStretchRect:  // from the 96 x 64 source
        op.a[1] = Y();
        op.a[2] = int16_t(op.a[0] + Uniform(-300, 300));
        op.a[3] = int16_t(op.a[1] + Uniform(-200, 200));
        op.a[4] = int16_t(Uniform(-8, 100));
        op.a[5] = int16_t(Uniform(-8, 70));
        op.a[6] = int16_t(Uniform(-8, 100));
        op.a[7] = int16_t(Uniform(-8, 70));
        break;
      default:
        break;
    }
    return op;
  }

  std::mt19937 rng_;
  int w_, h_;
  uint16_t pitch_;
};

// What one machine holds for a script run: sources and the image and sprite blocks.
struct Resources {
  Resources()
      : wide(MakeSurface(700, 500)),
        small(MakeSurface(96, 64)),
        image(4 + 120 * 90),
        sprite(65536) {
    FillPattern(*wide, 7, true);  // zeros too: copies are opaque
    FillPattern(*small, 13);
  }
  ScreenPtr wide, small;
  Block image, sprite;
  bool haveSprite = false;
};

uint64_t Hash(const uint8_t* p, size_t n) {
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < n; ++i)
    h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

// Applies one operation through the table of virtual operations; what it reads back goes
// into log.
void Apply(Screen& s, const Op& op, Resources& r, std::vector<int64_t>& log) {
  const int16_t* a = op.a;
  switch (op.kind) {
    case kClear:
      s.Clear(op.colour);
      break;
    case kPutPixel:
      s.PutPixel(a[0], a[1], op.colour);
      break;
    case kGetPixel:
      log.push_back(s.GetPixel(a[0], a[1]));
      break;
    case kHLine:
    case kBankRun:
      s.HLine(a[0], a[1], a[2], op.colour);
      break;
    case kVLine:
      s.VLine(a[0], a[1], a[2], op.colour);
      break;
    case kRawLine:
      s.RawLine(a[0], a[1], a[2], a[3], op.colour);
      break;
    case kLine:
      s.Line(a[0], a[1], a[2], a[3], op.colour);
      break;
    case kBar:
      s.Bar(a[0], a[1], a[2], a[3], op.colour);
      break;
    case kRectangle:
      s.Rectangle(a[0], a[1], a[2], a[3], op.colour);
      break;
    case kCircle:
      s.Circle(a[0], a[1], a[2], op.colour);
      break;
    case kFillCircle:
      s.FillCircle(a[0], a[1], a[2], op.colour);
      break;
    case kArc:
      s.Arc(a[0], a[1], uint16_t(a[2]), uint16_t(a[3]), uint16_t(a[4]), op.colour);
      break;
    case kPolygon:
      s.Polygon(op.count, op.points, op.colour);
      break;
    case kFillPolygon:
      s.FillPolygon(op.count, op.points, op.colour);
      break;
    case kBSpline:
      s.BSpline(op.count, op.points, uint16_t(a[0]), op.colour);
      break;
    case kBezier:
      s.Bezier(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], uint16_t(a[8]), op.colour);
      break;
    case kQuadCurve:
      s.QuadCurve(a[0], a[1], a[2], a[3], a[4], a[5], uint16_t(a[8]), op.colour);
      break;
    case kImage: {
      s.GetImage(a[0], a[1], a[2], a[3], r.image.At());
      log.push_back(int64_t(Hash(r.image.Bytes().data(), r.image.size)));
      s.PutImage(a[4], a[5], r.image.At());
      break;
    }
    case kSprite: {
      const int32_t size =
          s.SpriteSize(uint16_t(a[0]), uint16_t(a[1]), uint16_t(a[2]), uint16_t(a[3]));
      log.push_back(size);
      if (size <= 0 || size > 65536) break;
      s.GetSprite(uint16_t(a[0]), uint16_t(a[1]), uint16_t(a[2]), uint16_t(a[3]), r.sprite.At());
      log.push_back(int64_t(Hash(r.sprite.Bytes().data(), uint32_t(size))));
      r.haveSprite = true;
      s.PutSprite(a[4], a[5], r.sprite.At());
      break;
    }
    case kSpriteAgain:
      if (r.haveSprite) s.PutSprite(a[4], a[5], r.sprite.At());
      break;
    case kSpriteSize:
      log.push_back(s.SpriteSize(uint16_t(a[0]), uint16_t(a[1]), uint16_t(a[2]), uint16_t(a[3])));
      break;
    case kImageSize:
      log.push_back(s.ImageSize(a[0], a[1], a[2], a[3]));
      break;
    case kCopyRect:
      s.CopyRect(a[0], a[1], *r.wide, a[2], a[3], a[4], a[5]);
      break;
    case kCopyScreen:
      s.CopyScreen(a[0] ? *r.wide : *r.small);
      break;
    case kStretchRect:
      s.StretchRect(a[0], a[1], a[2], a[3], *r.small, a[4], a[5], a[6], a[7]);
      break;
    case kFlipVertical:
      s.FlipVertical();
      break;
    case kFlipHorizontal:
      s.FlipHorizontal();
      break;
    default:
      break;
  }
}

std::vector<uint8_t> SurfacePixels(const Screen& s) {
  return BlockBytes(s.selector, s.baseOffset, uint32_t(s.maxX + 1) * (s.maxY + 1));
}

struct Config {
  const char* name;
  const char* profile;
  bool disableLinear;
  bool linear;  // the path expected in VBE modes
};

struct Case {
  Config config;
  uint16_t mode;
};

struct Outcome {
  std::vector<uint8_t> frame;
  std::vector<int64_t> log;
  int busiest = 0;  // most distinct pixel values in a frame compared
};

int DistinctValues(const std::vector<uint8_t>& frame) {
  bool seen[256] = {};
  int distinct = 0;
  for (uint8_t p : frame)
    if (!seen[p]) {
      seen[p] = true;
      ++distinct;
    }
  return distinct;
}

constexpr int kOps = 3000;

// Runs the script on a VesaScreen in the configuration, and (when memory is given) on a
// memory surface of the same geometry in lockstep; a difference names its first op.
Outcome RunOnVesa(const Config& config, uint16_t mode, const std::vector<Op>& script,
                  Outcome* memory) {
  MachineWithCard(config.profile);
  DisableLinearBuffer = config.disableLinear;
  VesaPtr v = MakeVesa();
  v->ApplyMode(mode);
  DisableLinearBuffer = false;
  EXPECT_EQ(v->modeSet, 1);
  EXPECT_EQ(v->linearFrameBuffer != 0, mode != 0x13 && config.linear);
  Resources onVesa, onMemory;
  ScreenPtr m = MakeSurface(uint16_t(v->maxX + 1), uint16_t(v->maxY + 1));
  Outcome out;
  for (size_t i = 0; i < script.size(); ++i) {
    Apply(*v, script[i], onVesa, out.log);
    if (!memory) continue;
    Apply(*m, script[i], onMemory, memory->log);
    // Cheap checks every op, the whole frame every 64 ops and at the end.
    if (out.log != memory->log || i % 64 == 63 || i + 1 == script.size()) {
      const std::vector<uint8_t> expected = SurfacePixels(*m);
      memory->busiest = std::max(memory->busiest, DistinctValues(expected));
      if (out.log != memory->log || VisiblePixels() != expected) {
        ADD_FAILURE() << "the surfaces part between op " << (i / 64) * 64 << " and op " << i
                      << " (the last one " << kKindNames[script[i].kind] << ")";
        break;
      }
    }
  }
  out.frame = VisiblePixels();
  if (memory) memory->frame = SurfacePixels(*m);
  return out;
}

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.config.name << " mode " << std::hex << c.mode;
}

class EquivalenceTest : public testing::TestWithParam<Case> {};

TEST_P(EquivalenceTest, FrameMatchesMemorySurfaceAndLinearPath) {
  const Case& c = GetParam();
  const int width = c.mode == 0x13 ? 320 : c.mode == 0x101 ? 640 : 800;
  const int height = c.mode == 0x13 ? 200 : c.mode == 0x101 ? 480 : 600;
  const std::vector<Op> script =
      ScriptMaker(0x5EED + c.mode, width, height, uint16_t(width)).Make(kOps);

  int kinds[kKinds] = {};
  for (const Op& op : script)
    ++kinds[op.kind];
  for (int k = 0; k < kKinds; ++k)
    EXPECT_GT(kinds[k], 0) << "the script holds no " << kKindNames[k];

  Outcome memory;
  const Outcome video = RunOnVesa(c.config, c.mode, script, &memory);
  EXPECT_EQ(video.frame, memory.frame);
  EXPECT_EQ(video.log, memory.log);
  // The frames compared were busy, not ones that any two surfaces would share.
  EXPECT_GE(memory.busiest, 64);

  // The same script through the linear frame buffer.
  if (c.mode != 0x13 && !c.config.linear) {
    const Outcome linear = RunOnVesa(Config{"linear", "s3", false, true}, c.mode, script, nullptr);
    EXPECT_EQ(video.frame, linear.frame);
    EXPECT_EQ(video.log, linear.log);
  }
}

const Config kConfigs[] = {
    {"s3_linear", "s3", false, true},
    {"s3_banked_direct", "s3", true, false},
    {"s3banked", "s3-banked", false, false},
    {"vbe12split", "vbe12-split", false, false},
    {"universal_linear", "universal", false, true},
    {"universal_banked_bios", "universal", true, false},
    {"nofunc", "nofunc", false, false},
};

std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (const Config& config : kConfigs)
    for (uint16_t mode : {0x13, 0x101, 0x103})
      cases.push_back(Case{config, mode});
  cases.push_back(Case{Config{"vga", "vga", false, false}, 0x13});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Profiles, EquivalenceTest, testing::ValuesIn(Cases()),
                         [](const auto& info) {
                           std::ostringstream name;
                           name << info.param.config.name << "_mode" << std::hex << info.param.mode;
                           return name.str();
                         });

}  // namespace
}  // namespace glyf::test
