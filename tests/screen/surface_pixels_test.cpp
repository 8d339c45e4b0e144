// Memory surfaces: allocation, pixels, runs, raw lines, views and the palette store.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include <glyf/screen/screen.h>
#include <glyf/screen/startup.h>
#include "support/machine_test.h"
#include "support/surface_support.h"

namespace glyf {
namespace {

using test::GuardedSurface;
using test::MachineTest;
using test::MakeEmptyScreen;
using test::MakeSurface;
using test::PixelAt;

class SurfaceTest : public MachineTest {};

// The set of pixels holding value, as (x, y) pairs.
std::set<std::pair<int, int>> PixelsOf(const Screen& s, uint8_t value) {
  // The scan uses the inclusive maxX and maxY, so it sees the drawable area but no guard bytes; a
  // stray write outside it shows up only through GuardsIntact.
  std::set<std::pair<int, int>> out;
  for (int y = 0; y <= s.maxY; ++y)
    for (int x = 0; x <= s.maxX; ++x)
      if (PixelAt(s, x, y) == value) out.insert({x, y});
  return out;
}

TEST_F(SurfaceTest, AllocBufferGivesAZeroFilledBlockAndRefusesWhatItCannotHold) {
  Screen s;
  // One row more than the 4096 entries of the row table. Each refused call must leave kind and
  // selector untouched, which the checks below rely on.
  EXPECT_FALSE(s.AllocBuffer(320, 4097));
  EXPECT_FALSE(s.AllocBuffer(0, 10));
  EXPECT_FALSE(s.AllocBuffer(10, 0));
  EXPECT_EQ(s.kind, None);
  EXPECT_EQ(s.selector, 0);
  // The tallest surface accepted: 320 * 4096 is 1310720 bytes, far past 64K, so row offsets need
  // more than 16 bits. The last row starts at 4095 * 320 = 1310400.
  ASSERT_TRUE(s.AllocBuffer(320, 4096));
  uint16_t first = s.selector;
  EXPECT_FALSE(s.AllocBuffer(10, 10));  // already owns a block: keeps it
  EXPECT_EQ(s.selector, first);
  EXPECT_EQ(s.kind, OwnBuffer);
  EXPECT_EQ(s.bitsPerPixel, 8);
  EXPECT_EQ(s.maxX, 319);
  EXPECT_EQ(s.maxY, 4095);
  EXPECT_EQ(s.rows[4095], 4095u * 320);
  for (int y : {0, 100, 4095})
    for (int x : {0, 160, 319})
      EXPECT_EQ(s.GetPixel(int16_t(x), int16_t(y)), 0);
  s.Destroy();
  EXPECT_EQ(s.selector, 0);
}

TEST_F(SurfaceTest, AllocBufferIsRefusedOnTheVideoWindowAndResetsAViewsOffset) {
  Screen video;
  // The fields are set by hand, so this Screen names the video window without owning a block.
  video.selector = SelA000;
  video.kind = Foreign;
  EXPECT_FALSE(video.AllocBuffer(320, 200));

  auto owner = MakeSurface(64, 64);
  Screen view;
  view.SetView(*owner, 10, 10, 19, 19);
  // Guards the test itself: with an offset of 0 here, the check after AllocBuffer would prove
  // nothing.
  ASSERT_NE(view.baseOffset, 0u);
  // A view owns no block, so unlike an OwnBuffer surface it may be given one. The new block's last
  // pixel is byte 49 * 100 + 99 = 4999 of 5000, so any offset left over from the view would push
  // it past the end.
  ASSERT_TRUE(view.AllocBuffer(100, 50));
  EXPECT_EQ(view.baseOffset, 0u);
  view.PutPixel(99, 49, 3);  // the last pixel of the new block
  EXPECT_EQ(PixelAt(view, 99, 49), 3);
  view.Destroy();
}

TEST_F(SurfaceTest, PixelsOutsideTheSurfaceReadTransparentAndAreNotWritten) {
  GuardedSurface g(16, 8);
  Screen& s = g.view();
  s.PutPixel(0, 0, 0x1207);  // only the low byte is written
  EXPECT_EQ(s.GetPixel(0, 0), 7);
  // One step past each of the four sides, then the 16-bit extremes. Column 16 and row 8 equal the
  // size, so they are the first ones outside.
  for (auto [x, y] : {std::pair{-1, 0}, {16, 0}, {0, 8}, {0, -1}, {-32768, 32767}}) {
    EXPECT_EQ(s.GetPixel(int16_t(x), int16_t(y)), TransparentColour);
    s.PutPixel(int16_t(x), int16_t(y), 9);
  }
  EXPECT_TRUE(g.GuardsIntact());
  Screen empty;
  empty.PutPixel(0, 0, 1);
  EXPECT_EQ(empty.GetPixel(0, 0), TransparentColour);
}

TEST_F(SurfaceTest, HLineAndVLineClipToTheDrawableArea) {
  struct Case {
    int a, b, at;
    int first, last;  // drawn range, first > last when nothing is drawn
  } cases[] = {
      {10, 5, 2, 5, 10},         {-5, 3, 0, 0, 3},    {-5, -1, 0, 1, 0},
      {0, 10, -1, 1, 0},         {24, 32, 0, 1, 0},   {20, -40, 1, 0, 19},
      {-32768, 32767, 3, 0, 19}, {19, 19, 4, 19, 19}, {0, 10, 12, 1, 0},
  };
  // Ends may come in either order and are sorted before clipping: 20 to -40 becomes -40 to 20,
  // then 0 to 19 on a 20-pixel row. An empty range such as 1 to 0 adds nothing to the wanted set.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << ".." << c.b << " at " << c.at);
    GuardedSurface g(20, 12);
    Screen& s = g.view();
    // Only the low byte of the colour is stored, so 0x305 is looked up as 5.
    s.HLine(int16_t(c.a), int16_t(c.b), int16_t(c.at), 0x305);
    std::set<std::pair<int, int>> want;
    for (int x = c.first; x <= c.last; ++x)
      want.insert({x, c.at});
    EXPECT_EQ(PixelsOf(s, 5), want);
    // The same case with the axes exchanged.
    GuardedSurface t(12, 20);
    // Sizes and coordinates are swapped together, 12 x 20 for 20 x 12, so the same expected range
    // holds for rows.
    t.view().VLine(int16_t(c.at), int16_t(c.a), int16_t(c.b), 6);
    std::set<std::pair<int, int>> wantV;
    for (int y = c.first; y <= c.last; ++y)
      wantV.insert({c.at, y});
    EXPECT_EQ(PixelsOf(t.view(), 6), wantV);
    EXPECT_TRUE(g.GuardsIntact());
    EXPECT_TRUE(t.GuardsIntact());
  }
}

TEST_F(SurfaceTest, ClearFillsTheDrawableAreaOnly) {
  auto s = MakeSurface(7, 5);
  s->Clear(0x104);
  EXPECT_EQ(PixelsOf(*s, 4).size(), 35u);
  GuardedSurface g(7, 5);
  g.view().Clear(9);
  EXPECT_EQ(PixelsOf(g.view(), 9).size(), 35u);
  EXPECT_TRUE(g.GuardsIntact());
}

TEST_F(SurfaceTest, RawLineSetsTheBresenhamPixels) {
  using Set = std::set<std::pair<int, int>>;
  struct Case {
    int x1, y1, x2, y2;
    Set want;
  } cases[] = {
      {0, 0, 6, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {6, 2}}},
      {6, 2, 0, 0, {{6, 2}, {5, 2}, {4, 1}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}},
      {0, 0, 4, 4, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}},
      {3, 3, 3, 3, {{3, 3}}},
      {2, 0, 0, 5, {{2, 0}, {2, 1}, {1, 2}, {1, 3}, {0, 4}, {0, 5}}},
  };
  // Each step along the longer axis sets one pixel, with the other axis rounded to the nearest.
  // For 0,0 to 6,2, y is x / 3: x = 1 gives 0.33, row 0, and x = 2 gives 0.67, row 1. The reversed
  // line must give the same pixels.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2);
    GuardedSurface g(8, 6);
    g.view().RawLine(int16_t(c.x1), int16_t(c.y1), int16_t(c.x2), int16_t(c.y2), 7);
    EXPECT_EQ(PixelsOf(g.view(), 7), c.want);
    EXPECT_TRUE(g.GuardsIntact());
  }
}

// Endpoints outside the drawable area break RawLine's contract: the line's pixels that fall
// inside are drawn and nothing else is touched.
TEST_F(SurfaceTest, RawLineWithEndpointsOutsideWritesOnlyInside) {
  // The line (-6,-2)-(7,3) on an 8 x 6 view is the line (0,0)-(13,5) of a larger surface,
  // seen from (6, 2).
  auto big = MakeSurface(20, 10);
  // The 20 x 10 surface holds the whole line, so this drawing is unclipped and can serve as the
  // reference.
  big->RawLine(0, 0, 13, 5, 7);
  std::set<std::pair<int, int>> want;
  for (auto [x, y] : PixelsOf(*big, 7))
    if (x >= 6 && x < 14 && y >= 2 && y < 8) want.insert({x - 6, y - 2});
  GuardedSurface g(8, 6);
  g.view().RawLine(-6, -2, 7, 3, 7);
  EXPECT_EQ(PixelsOf(g.view(), 7), want);
  // Each axis spans 65535, more than a signed 16-bit difference can hold. Colour 8 keeps these
  // lines apart from the one compared above, and only the guards are checked.
  g.view().RawLine(-32768, -32768, 32767, 32767, 8);
  g.view().RawLine(32767, -32768, -32768, 32767, 8);
  EXPECT_TRUE(g.GuardsIntact());
}

TEST_F(SurfaceTest, ViewDrawsIntoItsSource) {
  auto src = MakeSurface(40, 40);
  Screen view;
  view.SetView(*src, 19, 29, 10, 20);  // corners in either order
  EXPECT_EQ(view.kind, Foreign);
  EXPECT_EQ(view.maxX, 9);
  EXPECT_EQ(view.maxY, 9);
  // Width stays that of the source row while maxX describes the view, so drawing limits must come
  // from maxX.
  EXPECT_EQ(view.width, 40);
  view.PutPixel(0, 0, 3);
  view.PutPixel(9, 9, 4);
  EXPECT_EQ(PixelAt(*src, 10, 20), 3);
  EXPECT_EQ(PixelAt(*src, 19, 29), 4);
  view.Destroy();  // a view releases nothing
  // The source's pixel must still be readable, which shows that the view's Destroy left the shared
  // block alone.
  EXPECT_EQ(src->GetPixel(10, 20), 3);

  Screen other;  // a surface that owns a block never becomes a view
  ASSERT_TRUE(other.AllocBuffer(4, 4));
  // Taking over the source's selector would lose the only reference to the block this surface has
  // to release.
  other.SetView(*src, 0, 0, 3, 3);
  EXPECT_EQ(other.kind, OwnBuffer);
  other.Destroy();
}

// A view's rectangle is clipped to the source; one wholly outside changes nothing.
TEST_F(SurfaceTest, ViewRectangleIsClippedToTheSource) {
  auto src = MakeSurface(40, 30);
  Screen view;
  // Columns 30 to 100 are cut to 30 to 39 and rows 25 to 32767 to 25 to 29, giving maxX 9 and maxY
  // 4.
  view.SetView(*src, 30, 25, 100, 32767);
  EXPECT_EQ(view.maxX, 9);
  EXPECT_EQ(view.maxY, 4);
  view.SetView(*src, -5, 0, 3, 3);  // unsigned order: 3..65531, clipped to 3..39
  EXPECT_EQ(view.maxX, 36);
  EXPECT_EQ(view.maxY, 3);
  auto before = view.baseOffset;
  // Column 40 is the first past the source, so nothing is left after clipping and the earlier view
  // must stay usable. The same holds below for a source without pixel memory.
  view.SetView(*src, 40, 0, 50, 5);
  EXPECT_EQ(view.baseOffset, before);
  EXPECT_EQ(view.maxX, 36);
  auto empty = MakeEmptyScreen();
  view.SetView(*empty, 0, 0, 5, 5);
  EXPECT_EQ(view.selector, src->selector);
}

TEST_F(SurfaceTest, PaletteStoreKeepsEveryByteItIsGiven) {
  Screen s;
  for (int i = 0; i < 256; ++i)
    s.SetPaletteEntry(uint8_t(i), 10, 20, 30);
  // Entry 255 is the last one, at bytes 765 to 767 of the 768. The value 200 exceeds the 63 that a
  // six-bit VGA DAC component holds, so it shows that the store does not mask or scale. Entry 254
  // is read afterwards to catch a write that spills into its neighbour.
  s.SetPaletteEntry(255, 1, 2, 200);
  uint8_t r, g, b;
  s.GetPaletteEntry(255, r, g, b);
  EXPECT_EQ(std::vector<int>({r, g, b}), std::vector<int>({1, 2, 200}));
  EXPECT_EQ(s.palette[765], 1);
  EXPECT_EQ(s.palette[767], 200);
  s.GetPaletteEntry(254, r, g, b);
  EXPECT_EQ(std::vector<int>({r, g, b}), std::vector<int>({10, 20, 30}));
}

}  // namespace
}  // namespace glyf
