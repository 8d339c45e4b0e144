// Random arguments, edges included, to every memory-surface operation on a view surrounded
// by guard bytes: nothing outside the view (or outside the blocks an operation is given)
// changes, and the emulated PC never raises a protection fault.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include <glyf/screen/screen.h>
#include "support/machine_test.h"
#include "support/surface_support.h"

namespace glyf {
namespace {

using test::Block;
using test::GuardedSurface;
using test::MachineTest;
using Bytes = std::vector<uint8_t>;

class SurfacePropertyTest : public MachineTest {};

// Draws all arguments from one seeded generator, so the seed and step in a failure trace lead back
// to the same call. C++ leaves the evaluation order of function arguments unspecified, so calls
// that draw several values in one argument list may get them in another order under a different
// compiler.
class Arguments {
 public:
  Arguments(uint32_t seed, int w, int h) : rng_(seed), w_(w), h_(h) {}
  // A coordinate: mostly near the surface and its edges, sometimes the 16-bit extremes.
  int16_t Coord(bool vertical = false) {
    int size = vertical ? h_ : w_;
    // Half of the draws take the default branch. For a size of 10 that gives -5 to 14, case 2
    // gives 9 to 11 around the far edge, and case 3 gives -1 to -3.
    switch (rng_() % 8) {
      case 0:
        return int16_t(rng_() % 2 ? -32768 : 32767);
      case 1:
        return int16_t(rng_());
      case 2:
        return int16_t(size - 1 + int(rng_() % 3));
      case 3:
        return int16_t(-1 - int(rng_() % 3));
      default:
        // The cast to int comes before the subtraction; in unsigned arithmetic a draw below 5
        // would wrap instead of going negative.
        return int16_t(int(rng_() % (size + 10)) - 5);
    }
  }
  // Corners for the sprite capture: a small area anywhere in the unsigned range.
  uint16_t Corner(uint16_t from, int span) { return uint16_t(from + rng_() % (span + 1)); }
  // Starts near 65535 make Corner wrap: 65530 + 12 becomes 6, so the second corner can lie below
  // the first. The width sets the ordinary range even when the result is used as a row.
  uint16_t Start() {
    switch (rng_() % 4) {
      case 0:
        return uint16_t(65535 - rng_() % 8);
      case 1:
        return uint16_t(rng_());
      default:
        return uint16_t(rng_() % (w_ + 6));
    }
  }
  uint32_t Next() { return rng_(); }

 private:
  std::mt19937 rng_;
  int w_, h_;
};

TEST_F(SurfacePropertyTest, NoOperationTouchesMemoryOutsideItsSurface) {
  for (uint32_t seed = 1; seed <= 24; ++seed) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    // A separate generator picks the sizes, so changing how they are drawn does not shift the
    // sequence of operations in Arguments.
    std::mt19937 pick(seed);
    const uint16_t w = uint16_t(1 + pick() % 19), h = uint16_t(1 + pick() % 13);
    GuardedSurface g(w, h);
    GuardedSurface source(uint16_t(1 + pick() % 15), uint16_t(1 + pick() % 11), 6, 0x3C);
    test::FillPattern(source.view(), seed);
    // The source is only read from, so a single snapshot taken before the steps is valid for
    // comparison after each of them.
    const Bytes sourceBefore = source.Snapshot();
    Screen& s = g.view();
    Arguments a(seed, w, h);

    for (int step = 0; step < 400; ++step) {
      SCOPED_TRACE(testing::Message() << "step " << step);
      // Values 0 to 16 have their own case and 17 falls to the palette calls in the default
      // branch.
      const uint32_t op = a.Next() % 18;
      const int32_t colour = int32_t(a.Next());
      // Blocks for images and sprites start 16 bytes in: the first 16 must stay.
      const uint32_t blockSize = 16 + a.Next() % 300;
      // Sizes run from 16 to 315. At 16 the noise is empty and the pointer handed out names the
      // first byte past the block, so operations also meet a block with no room at all.
      Block block(blockSize, 0x77);
      // Two thirds of the noise bytes are 0 to 7, so that extents, counts and lengths read from
      // them are often small enough to get past the first bounds check.
      Bytes noise(blockSize - 16);
      for (auto& b : noise)
        b = uint8_t(a.Next() % 3 ? a.Next() % 8 : a.Next());
      test::WriteBlock(block.selector, 16, noise);
      const LargePtr at = block.At(16);
      switch (op) {
        case 0:
          ASSERT_NO_THROW(s.Clear(colour));
          break;
        case 1:
          ASSERT_NO_THROW(s.PutPixel(a.Coord(), a.Coord(true), colour));
          break;
        case 2:
          ASSERT_NO_THROW(s.GetPixel(a.Coord(), a.Coord(true)));
          break;
        case 3:
          ASSERT_NO_THROW(s.HLine(a.Coord(), a.Coord(), a.Coord(true), colour));
          break;
        case 4:
          ASSERT_NO_THROW(s.VLine(a.Coord(), a.Coord(true), a.Coord(true), colour));
          break;
        case 5:
          ASSERT_NO_THROW(s.RawLine(a.Coord(), a.Coord(true), a.Coord(), a.Coord(true), colour));
          break;
        case 6:
          ASSERT_NO_THROW(s.CopyRect(a.Coord(), a.Coord(true), source.view(), a.Coord(),
                                     a.Coord(true), a.Coord(), a.Coord(true)));
          break;
        case 7:
          ASSERT_NO_THROW(s.CopyScreen(source.view()));
          break;
        case 8:
          ASSERT_NO_THROW(s.StretchRect(a.Coord(), a.Coord(true), a.Coord(), a.Coord(true),
                                        source.view(), a.Coord(), a.Coord(true), a.Coord(),
                                        a.Coord(true)));
          break;
        case 9:
          ASSERT_NO_THROW(s.GetImage(a.Coord(), a.Coord(true), a.Coord(), a.Coord(true), at));
          break;
        case 10:
          ASSERT_NO_THROW(s.PutImage(a.Coord(), a.Coord(true), at));
          break;
        case 11: {
          // A sprite captured from the source, or the block's noise as a sprite.
          if (a.Next() % 2) {
            // The source has at most 11 rows while y1 reaches 15, so some captures start below it
            // and contain no ink.
            uint16_t x1 = a.Start(), y1 = uint16_t(a.Next() % 16);
            source.view().GetSprite(x1, y1, a.Corner(x1, 12), a.Corner(y1, 8), at);
          }
          ASSERT_NO_THROW(s.PutSprite(a.Coord(), a.Coord(true), at));
          break;
        }
        case 12: {
          // The spans of 20 and 12 keep unwrapped scans short even though the start may lie
          // anywhere in the 16-bit range. The size returned is ignored and the block may be
          // smaller, which exercises GetSprite's refusal to write.
          uint16_t x1 = a.Start(), y1 = a.Start();
          uint16_t x2 = a.Corner(x1, 20), y2 = a.Corner(y1, 12);
          ASSERT_NO_THROW(s.SpriteSize(x1, y1, x2, y2));
          ASSERT_NO_THROW(s.GetSprite(x1, y1, x2, y2, at));
          break;
        }
        case 13:
          ASSERT_NO_THROW(s.FlipHorizontal());
          break;
        case 14:
          ASSERT_NO_THROW(s.FlipVertical());
          break;
        case 15: {
          // A view of the view: drawing through it stays inside the view.
          Screen inner;
          // A rectangle wholly outside s leaves inner empty, and the drawing calls below must then
          // do nothing. No Destroy is needed, because a view owns no block.
          ASSERT_NO_THROW(inner.SetView(s, a.Coord(), a.Coord(true), a.Coord(), a.Coord(true)));
          ASSERT_NO_THROW(inner.Clear(colour));
          ASSERT_NO_THROW(inner.HLine(-32768, 32767, a.Coord(true), colour));
          ASSERT_NO_THROW(inner.RawLine(a.Coord(), a.Coord(true), a.Coord(), a.Coord(true), 1));
          ASSERT_NO_THROW(inner.PutSprite(a.Coord(), a.Coord(true), at));
          break;
        }
        case 16:
          ASSERT_NO_THROW(s.ImageSize(a.Coord(), a.Coord(true), a.Coord(), a.Coord(true)));
          break;
        default: {
          uint8_t r, gr, b;
          s.SetPaletteEntry(uint8_t(a.Next()), 1, 2, 3);
          s.GetPaletteEntry(uint8_t(a.Next()), r, gr, b);
          break;
        }
      }
      // Checked after every step, so the trace names the operation that did the damage. The 16
      // bytes of 0x77 catch writes before the pointer; accesses past the block's end surface as a
      // fault in ASSERT_NO_THROW.
      ASSERT_TRUE(g.GuardsIntact());
      ASSERT_EQ(source.Snapshot(), sourceBefore);
      ASSERT_EQ(test::BlockBytes(block.selector, 0, 16), Bytes(16, 0x77));
    }
  }
}

}  // namespace
}  // namespace glyf
