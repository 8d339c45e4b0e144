// Image blocks, copies between surfaces, scaled copies and mirrors.
#include <gtest/gtest.h>

#include <vector>

#include <glyf/screen/screen.h>
#include <glyf/screen/startup.h>
#include "support/machine_test.h"
#include "support/surface_support.h"

namespace glyf {
namespace {

using test::Block;
using test::FillPattern;
using test::GuardedSurface;
using test::MachineTest;
using test::MakeSurface;
using test::PixelAt;
using test::Pixels;
using test::SetPixelAt;
using Bytes = std::vector<uint8_t>;

class ImageTransferTest : public MachineTest {};

TEST_F(ImageTransferTest, ImageSizeCountsHeaderAndPixelsWithoutOrderingCorners) {
  auto s = MakeSurface(8, 8);
  EXPECT_EQ(s->ImageSize(0, 0, 319, 199), 320 * 200 + 4);
  EXPECT_EQ(s->ImageSize(10, 0, 5, 0), 65536);  // 65532 columns
  EXPECT_EQ(s->ImageSize(3, 3, 3, 3), 5);
}

TEST_F(ImageTransferTest, GetImageThenPutImageReproducesTheRectangle) {
  auto s = MakeSurface(12, 10);
  FillPattern(*s, 1);
  Block image(s->ImageSize(2, 3, 5, 5));
  s->GetImage(5, 5, 2, 3, image.At());  // corners in either order
  Bytes bytes = image.Bytes();
  ASSERT_EQ(bytes.size(), 16u);
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4), Bytes({4, 0, 3, 0}));
  EXPECT_EQ(Bytes(bytes.begin() + 4, bytes.end()), Pixels(*s, 2, 3, 5, 5));

  GuardedSurface g(12, 10);
  g.view().PutImage(0, 0, image.At());
  EXPECT_EQ(Pixels(g.view(), 0, 0, 3, 2), Pixels(*s, 2, 3, 5, 5));
  EXPECT_EQ(PixelAt(g.view(), 4, 0), 0xA5);  // the guard fill of the view's block
  EXPECT_TRUE(g.GuardsIntact());
}

// Rectangles that break the callers' obligation: GetImage stores the pixels off the surface
// as 0, PutImage draws only what lands on the surface, and neither passes its block.
TEST_F(ImageTransferTest, ImagesPartlyOffTheSurfaceAreClipped) {
  auto s = MakeSurface(6, 4);
  FillPattern(*s, 2);
  Block image(4 + 4 * 2);
  s->GetImage(4, 2, 7, 3, image.At());
  Bytes pixels = image.Bytes();
  EXPECT_EQ(Bytes(pixels.begin() + 4, pixels.end()),
            Bytes({PixelAt(*s, 4, 2), PixelAt(*s, 5, 2), 0, 0, PixelAt(*s, 4, 3), PixelAt(*s, 5, 3),
                   0, 0}));

  Block small(6, 0xEE);  // too small for a 4 x 2 image: nothing is written
  s->GetImage(0, 0, 3, 1, small.At());
  EXPECT_EQ(small.Bytes(), Bytes(6, 0xEE));

  GuardedSurface g(6, 4);
  g.view().PutImage(-2, 3, image.At());  // only row 0, columns 2..3 of the image land
  EXPECT_EQ(Pixels(g.view(), 0, 3, 1, 3), Bytes({0, 0}));
  EXPECT_EQ(PixelAt(g.view(), 2, 3), 0xA5);
  // An image block whose header promises more rows than the block holds.
  Block truncated(Bytes{3, 0, 100, 0, 1, 2, 3, 4, 5});
  g.view().PutImage(0, 0, truncated.At());
  EXPECT_EQ(Pixels(g.view(), 0, 0, 2, 1), Bytes({1, 2, 3, 4, 5, 0xA5}));
  EXPECT_TRUE(g.GuardsIntact());
}

TEST_F(ImageTransferTest, CopyRectClipsAtTheLeftEdgeAndToTheSource) {
  auto src = MakeSurface(12, 4);
  FillPattern(*src, 3);
  GuardedSurface g(10, 4);
  g.view().CopyRect(-2, 0, *src, 0, 0, 9, 0);
  EXPECT_EQ(Pixels(g.view(), 0, 0, 7, 0), Pixels(*src, 2, 0, 9, 0));
  EXPECT_EQ(PixelAt(g.view(), 8, 0), 0xA5);
  // A source rectangle reaching past the source copies its part on the source only.
  g.view().CopyRect(0, 1, *src, 8, 1, 20, 30);
  EXPECT_EQ(Pixels(g.view(), 0, 1, 3, 3), Pixels(*src, 8, 1, 11, 3));
  EXPECT_EQ(PixelAt(g.view(), 4, 1), 0xA5);
  g.view().CopyRect(2, 0, *src, -3, 0, 1, 0);  // source columns -3..-1 do not exist
  EXPECT_EQ(Pixels(g.view(), 2, 0, 6, 0),
            Bytes({PixelAt(*src, 4, 0), PixelAt(*src, 5, 0), PixelAt(*src, 6, 0),
                   PixelAt(*src, 0, 0), PixelAt(*src, 1, 0)}));
  EXPECT_TRUE(g.GuardsIntact());
}

TEST_F(ImageTransferTest, CopyScreenCopiesTheCommonTopLeftArea) {
  auto src = MakeSurface(5, 9);
  FillPattern(*src, 4);
  GuardedSurface g(8, 6);
  g.view().CopyScreen(*src);
  EXPECT_EQ(Pixels(g.view(), 0, 0, 4, 5), Pixels(*src, 0, 0, 4, 5));
  EXPECT_EQ(PixelAt(g.view(), 5, 0), 0xA5);
  EXPECT_TRUE(g.GuardsIntact());
}

// A source that draws through the video window is read through its own access, row by
// row: rows the window's selector reaches are read in place, rows past its limit not at all.
TEST_F(ImageTransferTest, VideoWindowSourcesAreReadRowByRow) {
  Screen video;
  video.selector = SelA000;
  video.kind = Foreign;
  video.width = 640;
  video.maxX = 639;
  video.maxY = 479;
  for (uint32_t y = 0; y < 480; ++y)
    video.rows[y] = y * 640;
  test::WriteBlock(SelA000, 2 * 640 + 5, Bytes{25, 26});
  test::WriteBlock(SelA000, 3 * 640 + 5, Bytes{35, 36});
  auto dest = MakeSurface(4, 3);
  dest->CopyRect(1, 1, video, 5, 2, 6, 3);
  EXPECT_EQ(Pixels(*dest, 0, 1, 3, 2), Bytes({0, 25, 26, 0, 0, 35, 36, 0}));
  // Row 103 starts past the window's 64 KB: nothing of it is copied.
  dest->CopyRect(0, 0, video, 0, 103, 3, 103);
  EXPECT_EQ(Pixels(*dest, 0, 0, 3, 0), Bytes(4, 0));
}

TEST_F(ImageTransferTest, StretchRectDoublesEachPixel) {
  auto src = MakeSurface(2, 2);
  SetPixelAt(*src, 0, 0, 1);
  SetPixelAt(*src, 1, 0, 2);
  SetPixelAt(*src, 0, 1, 3);
  SetPixelAt(*src, 1, 1, 4);
  GuardedSurface g(6, 6);
  g.view().StretchRect(0, 0, 3, 3, *src, 0, 0, 1, 1);
  EXPECT_EQ(Pixels(g.view(), 0, 0, 3, 3), Bytes({1, 1, 2, 2, 1, 1, 2, 2, 3, 3, 4, 4, 3, 3, 4, 4}));
  EXPECT_EQ(PixelAt(g.view(), 4, 0), 0xA5);
  // Halving samples every other pixel; a destination clipped at the right keeps its step.
  auto wide = MakeSurface(8, 1);
  FillPattern(*wide, 5);
  g.view().StretchRect(4, 5, 7, 5, *wide, 0, 0, 7, 0);
  EXPECT_EQ(Pixels(g.view(), 4, 5, 5, 5), Bytes({PixelAt(*wide, 0, 0), PixelAt(*wide, 2, 0)}));
  // Corners are ordered as unsigned values: -2 sorts after 1, and the rectangle is empty.
  g.view().StretchRect(-2, 5, 1, 5, *wide, 0, 0, 7, 0);
  EXPECT_EQ(Pixels(g.view(), 0, 5, 3, 5), Bytes(4, 0xA5));
  // Samples off the source leave the destination as it was.
  g.view().StretchRect(0, 4, 5, 4, *src, 1, 0, 3, 0);
  EXPECT_EQ(Pixels(g.view(), 0, 4, 5, 4), Bytes({2, 2, 0xA5, 0xA5, 0xA5, 0xA5}));
  EXPECT_TRUE(g.GuardsIntact());
}

TEST_F(ImageTransferTest, FlipsMirrorTheDrawableArea) {
  struct Case {
    uint16_t w, h;
  } cases[] = {{5, 1}, {4, 1}, {3, 4}, {2, 3}, {1, 1}, {16, 2}, {17, 3}, {40, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
    GuardedSurface g(c.w, c.h);
    FillPattern(g.view(), 6);
    Bytes before = Pixels(g.view(), 0, 0, c.w - 1, c.h - 1);
    g.view().FlipHorizontal();
    g.view().FlipVertical();
    Bytes after = Pixels(g.view(), 0, 0, c.w - 1, c.h - 1);
    // Both flips together turn the pixels round.
    EXPECT_EQ(after, Bytes(before.rbegin(), before.rend()));
    g.view().FlipVertical();
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x)
        EXPECT_EQ(PixelAt(g.view(), x, y), before[y * c.w + (c.w - 1 - x)]);
    EXPECT_TRUE(g.GuardsIntact());
  }
  auto row = MakeSurface(5, 1);
  for (int x = 0; x < 5; ++x)
    SetPixelAt(*row, x, 0, uint8_t(x + 1));
  row->FlipHorizontal();
  EXPECT_EQ(Pixels(*row, 0, 0, 4, 0), Bytes({5, 4, 3, 2, 1}));
}

// Video memory larger than the window it is seen through is not reachable by offsets:
// the flips leave it alone instead of faulting.
TEST_F(ImageTransferTest, FlipsLeaveASurfacePastItsSelectorAlone) {
  Screen video;
  video.selector = SelA000;
  video.kind = Foreign;
  video.width = 640;
  video.maxX = 639;
  video.maxY = 479;
  for (int i = 1; i < 480; ++i)
    video.rows[i] = video.rows[i - 1] + 640;
  EXPECT_NO_THROW(video.FlipVertical());
  EXPECT_NO_THROW(video.FlipHorizontal());
}

}  // namespace
}  // namespace glyf
