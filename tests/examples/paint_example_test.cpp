// examples/paint driven by a mouse script: the strokes it draws (a first one in colour 15,
// a colour picked from the strip, a second stroke in it), the picture it saves, and no
// mouse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glyf/images/picture.h>
#include <glyf/machine/display/cursor.h>
#include <glyf/screen/screen.h>
#include "demo_runner.h"
#include "support/machine_test.h"
#include "support/png_image.h"

namespace glyf::test {
namespace {

// Two strokes: (100,50)-(120,60)-(150,40) in colour 15; a click on the strip's third swatch
// (colour 2); then (200,100)-(220,120). The driver takes one event each time the program
// asks where the mouse is, once a retrace.
const char kStrokes[] =
    "move:100,50;down:left;move:120,60;move:150,40;up:left;move:50,195;down:left;up:left;"
    "move:200,100;down:left;move:220,120;up:left";

// What the screen should show: black, the strip of colours 0..15 in the bottom 10 rows,
// the strokes drawn by the library's own Line.
void DrawExpected(Screen& expected) {
  ASSERT_TRUE(expected.AllocBuffer(320, 200));
  expected.Clear(0);
  for (int16_t i = 0; i < 16; ++i)
    expected.Bar(int16_t(i * 20), 190, int16_t(i * 20 + 19), 199, i);
  expected.Line(100, 50, 100, 50, 15);
  expected.Line(100, 50, 120, 60, 15);
  expected.Line(120, 60, 150, 40, 15);
  expected.Line(200, 100, 200, 100, 2);
  expected.Line(200, 100, 220, 120, 2);
}

DemoRun Paint(const std::string& mouse, const std::string& extra = "") {
  DemoOptions options = Typing("s@30,esc@40");
  options.framesAt = "retrace";
  options.environment["GLYF_MOUSE"] = mouse;
  if (!extra.empty()) options.environment["GLYF_CURSOR"] = extra;
  return RunDemo("example-paint", options);
}

TEST(PaintExample, DrawsTheScriptedStrokesAndSavesThePicture) {
  DemoRun run = Paint(kStrokes);
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_EQ(run.out, "paint: saved paint.pcx\n");
  ASSERT_FALSE(run.frames.empty());
  const IndexedImage& frame = run.frames.back();
  ASSERT_EQ(frame.width, 320);
  ASSERT_EQ(frame.height, 200);

  FreshMachine();
  Screen expected;
  DrawExpected(expected);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x)
      ASSERT_EQ(frame.at(x, y), expected.GetPixel(int16_t(x), int16_t(y))) << x << ", " << y;

  // The picture: the rows above the strip, with the screen's palette.
  Screen picture;
  PicturePalette palette;
  PictureResult r = LoadPicture(run.folder + "/paint.pcx", picture, palette);
  ASSERT_TRUE(r) << r.reason;
  ASSERT_EQ(picture.maxX, 319);
  ASSERT_EQ(picture.maxY, 189);
  for (int y = 0; y < 190; ++y)
    for (int x = 0; x < 320; ++x)
      ASSERT_EQ(picture.GetPixel(int16_t(x), int16_t(y)), expected.GetPixel(int16_t(x), int16_t(y)))
          << x << ", " << y;
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(palette.colours[15][k], frame.palette[3 * 15 + k]);
    EXPECT_EQ(palette.colours[2][k], frame.palette[3 * 2 + k]);
  }
  picture.Destroy();
  expected.Destroy();
}

// With GLYF_CURSOR=on the frames show the arrow over the picture at the mouse, in the
// palette's white and black; video memory, and so the saved picture, stay without it.
TEST(PaintExample, CursorOverTheFrameOnlyWhenAskedFor) {
  DemoRun run = Paint(kStrokes, "on");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  ASSERT_FALSE(run.frames.empty());
  const IndexedImage& frame = run.frames.back();
  FreshMachine();
  Screen expected;
  DrawExpected(expected);
  std::vector<int> want(320 * 200);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x)
      want[y * 320 + x] = expected.GetPixel(int16_t(x), int16_t(y));
  int arrow = 0;
  machine::ForEachCursorPixel(220, 120, 320, 200, [&](int x, int y, bool white) {
    want[y * 320 + x] = white ? 15 : 0;
    ++arrow;
  });
  EXPECT_GT(arrow, 50);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x)
      ASSERT_EQ(frame.at(x, y), want[y * 320 + x]) << x << ", " << y;
  Screen picture;
  PicturePalette palette;
  ASSERT_TRUE(LoadPicture(run.folder + "/paint.pcx", picture, palette));
  for (int y = 0; y < 190; ++y)
    for (int x = 0; x < 320; ++x)
      ASSERT_EQ(picture.GetPixel(int16_t(x), int16_t(y)), expected.GetPixel(int16_t(x), int16_t(y)))
          << x << ", " << y;
  picture.Destroy();
  expected.Destroy();
}

TEST(PaintExample, WithoutAMouseSaysSo) {
  DemoRun run = Paint("none");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "paint: no mouse\n");
}

}  // namespace
}  // namespace glyf::test
