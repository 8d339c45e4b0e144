// Drawing through colour maps on every card profile: one seeded script of map operations
// (bars, runs across bank ends, discs, polygons, sprites, images, text) over a busy frame
// leaves the visible frame of a VesaScreen byte-identical to a memory surface of the same
// geometry given the same script. On banked cards the pixels under are read through the
// read window (window B on the split card, whose window A cannot be read). A screen type
// derived from the library's, whose device operations go through the table, gives the
// same frame too.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include <glyf/colour_maps/map_drawing.h>
#include <glyf/colour_maps/map_text.h>
#include "../vesa/vesa_test_support.h"
#include "map_test_support.h"

namespace glyf::test {
namespace {

// A VesaScreen type of a program's own (as the demos derive theirs): the engine's fast
// paths do not apply, every pixel goes through its table.
class OwnVesaScreen : public VesaScreen {};
// The same for a memory surface.
class OwnScreen : public Screen {};

enum Kind {
  kBar,
  kBankRun,
  kHLine,
  kCircle,
  kPolygon,
  kSprite,
  kLit,
  kRemap,
  kImage,
  kText,
  kKinds
};

struct Op {
  Kind kind;
  int16_t a[6];
  uint8_t colour;
  Point points[5];
};

std::vector<Op> Script(uint32_t seed, int w, int h, int count) {
  std::mt19937 rng(seed);
  auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  auto coord = [&](int max) {
    return int16_t(uniform(0, 9) == 0 ? uniform(-32768, 32767) : uniform(-80, max + 80));
  };
  std::vector<Op> ops;
  for (int i = 0; i < count; ++i) {
    Op op{};
    op.kind = Kind(uniform(0, kKinds - 1));
    for (int k = 0; k < 6; k += 2) {
      op.a[k] = coord(w);
      op.a[k + 1] = coord(h);
    }
    op.colour = uint8_t(uniform(0, 255));
    for (Point& p : op.points)
      p = Point{int16_t(op.a[0] + uniform(-60, 60)), int16_t(op.a[1] + uniform(-60, 60))};
    if (op.kind == kBankRun) {
      // A run across the end of a 64 KB bank.
      const int row = uniform(0, h - 1);
      const int x = int((uint32_t(65536) * uint32_t(uniform(1, 7))) % uint32_t(w));
      op.a[0] = int16_t(x - uniform(1, 300));
      op.a[1] = int16_t(row);
      op.a[2] = int16_t(x + uniform(0, 300));
    }
    ops.push_back(op);
  }
  return ops;
}

struct Resources {
  ColourMap map;
  RemapTable table;
  Block sprite{RandomSprite(64, 64, 1)};
  Block image{RandomImage(90, 70, 2)};
  ScreenPtr anchor = MakeSurface(1, 1);
  BlfFont blf{*anchor};
  BmfFont bmf{*anchor};
  DpfFont dpf{*anchor};
  Resources() {
    FillRandomMap(map, 3);
    for (int i = 0; i < 256; ++i)
      table.map[i] = uint8_t(i * 73 + 5);
    MakeBlfGlyphs(blf, 4);
    MakeBmfGlyphs(bmf, 5);
    MakeDpfGlyphs(dpf, 6);
  }
  ~Resources() {
    blf.Destroy();
    bmf.Destroy();
    dpf.Destroy();
  }
};

void Apply(Screen& s, const Op& op, Resources& r) {
  const int16_t* a = op.a;
  const ByteString text("ABCAB");
  switch (op.kind) {
    case kBar:
      return TransBar(s, a[0], a[1], int16_t(a[0] + a[2] % 220), int16_t(a[1] + a[3] % 220),
                      op.colour, r.map);
    case kBankRun:
      return TransHLine(s, a[0], a[2], a[1], op.colour, r.map);
    case kHLine:
      return TransHLine(s, a[0], a[2], a[1], op.colour, r.map);
    case kCircle:
      return TransFillCircle(s, a[0], a[1], int16_t(a[2] & 127), op.colour, r.map);
    case kPolygon:
      return TransFillPolygon(s, 5, op.points, op.colour, r.map);
    case kSprite:
      return TransSprite(s, a[0], a[1], r.sprite.At(), r.map);
    case kLit:
      return LitSprite(s, a[0], a[1], r.sprite.At(), r.map, op.colour);
    case kRemap:
      return RemapSprite(s, a[0], a[1], r.sprite.At(), r.table);
    case kImage:
      return op.colour & 1 ? TransImage(s, a[0], a[1], r.image.At(), r.map)
                           : RemapImage(s, a[0], a[1], r.image.At(), r.table);
    case kText:
      switch (op.colour % 4) {
        case 0:
          r.blf.screen = &s;
          return TransText(r.blf, a[0], a[1], text, r.map);
        case 1:
          r.blf.screen = &s;
          return ColourText(r.blf, a[0], a[1], text, op.colour);
        case 2:
          r.bmf.screen = &s;
          return TransText(r.bmf, a[0], a[1], text, r.map);
        default:
          r.dpf.screen = &s;
          return TransText(r.dpf, a[0], a[1], text, r.map);
      }
    case kKinds:
      return;
  }
}

// A busy frame to draw over: rows of bars of many colours, the same on every screen.
void PaintBackground(Screen& s) {
  std::mt19937 rng(9);
  for (int y = 0; y <= s.maxY; y += 3)
    for (int x = 0; x <= s.maxX; x += 29)
      s.Bar(int16_t(x), int16_t(y), int16_t(x + 28), int16_t(y + 2), int32_t(rng() & 0xFF));
}

struct Case {
  const char* name;
  const char* profile;
  bool disableLinear;
  bool derived;
  uint16_t mode;
};

class MapEquivalenceTest : public testing::TestWithParam<Case> {};

TEST_P(MapEquivalenceTest, FrameMatchesMemorySurface) {
  const Case& c = GetParam();
  MachineWithCard(c.profile);
  DisableLinearBuffer = c.disableLinear;
  VesaPtr v(c.derived ? new OwnVesaScreen : new VesaScreen);
  v->ApplyMode(c.mode);
  DisableLinearBuffer = false;
  ASSERT_EQ(v->modeSet, 1);
  const int w = v->maxX + 1, h = v->maxY + 1;
  ScreenPtr m = MakeSurface(uint16_t(w), uint16_t(h));
  Resources r;
  PaintBackground(*v);
  PaintBackground(*m);
  ASSERT_EQ(VisiblePixels(), SurfaceFrame(*m));
  const std::vector<Op> script = Script(0xC0105 + c.mode, w, h, 400);
  const uint32_t movesBefore = WindowMoves();
  for (size_t i = 0; i < script.size(); ++i) {
    Apply(*v, script[i], r);
    Apply(*m, script[i], r);
    if (i % 50 == 49 && VisiblePixels() != SurfaceFrame(*m)) {
      ADD_FAILURE() << "the frames part by op " << i;
      break;
    }
  }
  EXPECT_EQ(VisiblePixels(), SurfaceFrame(*m));
  // Banked video memory larger than one bank: the script moved the windows.
  if (v->Banked() && c.mode != 0x13) {
    EXPECT_GT(WindowMoves() - movesBefore, 200u);
  }
}

std::vector<Case> Cases() {
  std::vector<Case> cases;
  const Case configs[] = {
      {"s3_linear", "s3", false, false, 0},
      {"s3_banked_direct", "s3", true, false, 0},
      {"s3banked", "s3-banked", false, false, 0},
      {"vbe12split", "vbe12-split", false, false, 0},
      {"vbe12split_derived", "vbe12-split", false, true, 0},
      {"universal_banked_bios", "universal", true, false, 0},
      {"nofunc", "nofunc", false, false, 0},
  };
  for (const Case& config : configs)
    for (uint16_t mode : {0x13, 0x101, 0x103}) {
      Case k = config;
      k.mode = mode;
      cases.push_back(k);
    }
  cases.push_back(Case{"vga", "vga", false, false, 0x13});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Profiles, MapEquivalenceTest, testing::ValuesIn(Cases()),
                         [](const auto& info) {
                           std::ostringstream name;
                           name << info.param.name << "_mode" << std::hex << info.param.mode;
                           return name.str();
                         });

// The banked cards of the tests below, in mode 101h.
constexpr const char* kBankedProfiles[] = {"s3", "vbe12-split", "universal"};

// A fresh machine with the profile's card in mode 101h through the bank window (v), and a
// memory surface of its size (m), both painted with the same background.
void BankedBeside(const char* profile, VesaPtr& v, ScreenPtr& m) {
  MachineWithCard(profile);
  DisableLinearBuffer = true;
  v.reset(new VesaScreen);
  v->ApplyMode(0x101);
  DisableLinearBuffer = false;
  ASSERT_EQ(v->modeSet, 1);
  ASSERT_TRUE(v->Banked());
  m = MakeSurface(uint16_t(v->maxX + 1), uint16_t(v->maxY + 1));
  PaintBackground(*v);
  PaintBackground(*m);
}

// Bars over several banks on banked cards, each drawn twice: the second starts with window
// A left at the first's bottom bank, so its rows run bottom to top and the rows across a
// bank end are drawn last bank first. Every frame is the memory surface's.
TEST(MapEquivalence, BarsOverBankEndsEitherWayUp) {
  struct Box {
    int16_t x1, y1, x2, y2;
  };
  // Row 102 crosses a bank end at column 256, row 204 at 512, row 307 at 128 (640 a row).
  const Box boxes[] = {{200, 90, 420, 330},
                       {0, 0, 639, 479},
                       {250, 100, 260, 104},
                       {100, 200, 600, 210},
                       {-40, 300, 700, 420}};
  for (const char* profile : kBankedProfiles) {
    SCOPED_TRACE(profile);
    VesaPtr v;
    ScreenPtr m;
    ASSERT_NO_FATAL_FAILURE(BankedBeside(profile, v, m));
    Resources r;
    uint8_t colour = 7;
    for (const Box& b : boxes)
      for (int twice = 0; twice < 2; ++twice) {
        SCOPED_TRACE(std::to_string(b.x1) + "," + std::to_string(b.y1) + " drawn " +
                     std::to_string(twice + 1));
        colour = uint8_t(colour * 5 + 3);
        TransBar(*v, b.x1, b.y1, b.x2, b.y2, colour, r.map);
        TransBar(*m, b.x1, b.y1, b.x2, b.y2, colour, r.map);
        ASSERT_EQ(VisiblePixels(), SurfaceFrame(*m));
      }
  }
}

// Sprites whose rows cross a bank end or lie just before one, on banked cards, with the
// header's right extent true, short of the runs, or beyond them: the rows the windows reach
// are only those the extent spans, so the runs past a short extent go through the access.
// Every frame is the memory surface's.
TEST(MapEquivalence, SpritesNearBankEndsWhateverTheirRightExtent) {
  // Row 102 crosses a bank end at column 256, row 204 at 512 (640 a row); the sprite is 64
  // columns wide.
  const Point places[] = {{180, 80}, {192, 90}, {230, 70}, {450, 190}, {600, 180}, {-20, 95}};
  const int16_t extents[] = {63, 20, 0, -3, 300};
  for (const char* profile : kBankedProfiles) {
    SCOPED_TRACE(profile);
    VesaPtr v;
    ScreenPtr m;
    ASSERT_NO_FATAL_FAILURE(BankedBeside(profile, v, m));
    Resources r;
    std::vector<uint8_t> bytes = RandomSprite(64, 64, 11);
    for (int16_t extent : extents) {
      bytes[4] = uint8_t(extent);
      bytes[5] = uint8_t(uint16_t(extent) >> 8);
      Block sprite{bytes};
      for (const Point& at : places) {
        SCOPED_TRACE("extent " + std::to_string(extent) + " at " + std::to_string(at.x) + "," +
                     std::to_string(at.y));
        for (Screen* s : {static_cast<Screen*>(v.get()), m.get()}) {
          TransSprite(*s, at.x, at.y, sprite.At(), r.map);
          LitSprite(*s, int16_t(at.x + 3), int16_t(at.y + 1), sprite.At(), r.map, 77);
          RemapSprite(*s, int16_t(at.x - 2), int16_t(at.y + 2), sprite.At(), r.table);
        }
        ASSERT_EQ(VisiblePixels(), SurfaceFrame(*m));
      }
    }
  }
}

// A memory surface type of a program's own gives the frame of the library's.
TEST(MapEquivalence, DerivedMemorySurface) {
  FreshMachine();
  OwnScreen own;
  ASSERT_TRUE(own.AllocBuffer(320, 200));
  ScreenPtr m = MakeSurface(320, 200);
  {
    Resources r;
    PaintBackground(own);
    PaintBackground(*m);
    for (const Op& op : Script(77, 320, 200, 300)) {
      Apply(own, op, r);
      Apply(*m, op, r);
    }
    EXPECT_EQ(SurfaceFrame(own), SurfaceFrame(*m));
  }
  own.Destroy();
}

}  // namespace
}  // namespace glyf::test
