// glyfdem8: a harbour at sunset in mode 13h, drawn with bars, discs, polygons, Bezier and
// B-spline curves and two fonts while the palette is black, then faded in. A rainbow ring
// and the sea move by colour cycling, one step per vertical retrace, and the frame rate
// measured with the BIOS clock is shown at the bottom. Any key fades the picture out and
// ends the program.
//
// Palette: 1 the status bar, 8-15 the objects, 16-63 the rainbow (cycled up), 64-95 the
// sea (cycled down), 96-127 the sky, 252-255 the greys of the BLF font.
#include <cstdint>
#include <cstdio>

#include <glyf/fonts/blf_font.h>
#include <glyf/fonts/dpf_font.h>
#include <glyf/palette/fade.h>
#include <glyf/palette/palette_range.h>
#include <glyf/palette/rotate.h>
#include <glyf/platform/keys.h>
#include <glyf/platform/retrace.h>
#include <glyf/platform/timer.h>
#include <glyf/vesa/vesa_screen.h>
#include "demos/common/demo_support.h"

using namespace glyf;
using namespace glyf::demo;

namespace {

constexpr uint8_t kBar = 1, kSun = 8, kHalo = 9, kHull = 10, kWood = 11, kSail = 12, kGull = 13,
                  kIsland = 14, kText = 15;
constexpr uint8_t kRingFirst = 16, kRingLast = 63;  // 48 entries, outermost first
constexpr uint8_t kSeaFirst = 64, kSeaLast = 95;    // 32 entries, a swell of blues
constexpr uint8_t kSkyFirst = 96;                   // 32 entries, top to horizon
constexpr int16_t kHorizon = 128, kBarTop = 180;
constexpr uint32_t kTicksPerDay = 0x1800B0;  // the BIOS count rolls over here
constexpr uint32_t kMeasureTicks = 18;       // about a second

void Put(Palette& p, int index, int red, int green, int blue) {
  p[3 * index] = uint8_t(red);
  p[3 * index + 1] = uint8_t(green);
  p[3 * index + 2] = uint8_t(blue);
}

// The colours the picture fades in to.
Palette PictureColours() {
  Palette p{};
  Put(p, kBar, 4, 6, 16);
  Put(p, kSun, 63, 56, 16);
  Put(p, kHalo, 63, 40, 10);
  Put(p, kHull, 30, 16, 6);
  Put(p, kWood, 20, 10, 4);
  Put(p, kSail, 60, 60, 56);
  Put(p, kGull, 8, 8, 12);
  Put(p, kIsland, 10, 24, 12);
  Put(p, kText, 63, 63, 63);
  // The rainbow: six ramps of eight round the colour wheel.
  for (int k = 0; k < 48; ++k) {
    const int t = (k % 8) * 63 / 8;
    const int ramps[6][3] = {{63, t, 0},      {63 - t, 63, 0}, {0, 63, t},
                             {0, 63 - t, 63}, {t, 0, 63},      {63, 0, 63 - t}};
    const int* c = ramps[k / 8];
    Put(p, kRingFirst + k, c[0], c[1], c[2]);
  }
  // The sea: up and down again, so that the cycle has no seam.
  for (int k = 0; k < 32; ++k) {
    const int level = k < 16 ? k : 31 - k;
    Put(p, kSeaFirst + k, 0, 12 + level, 24 + 2 * level);
  }
  for (int k = 0; k < 32; ++k)
    Put(p, kSkyFirst + k, 6 + k * 50 / 31, 8 + k * 30 / 31, 30 - k * 14 / 31);
  for (const PaletteEntry& e : kGreys)
    Put(p, e.index, e.red, e.green, e.blue);
  return p;
}

// The screen of this program, holding its two fonts.
class DemoScreen : public VesaScreen {
 public:
  DemoScreen() {
    if (!blf.Load("WC2.BLF")) Fail("Error loading font");
    if (!dpf.Load("ROM8X8.DPF")) Fail("Error loading font");
    if (!SetMode(0x13)) Fail("Error setting video mode");
    SetPaletteRange(*this, kBlackPalette);  // nothing shows while the picture is drawn
  }

  void Run() {
    DrawPicture();
    FadeIn(*this, PictureColours(), 1);
    // The rate from the first tick edge of the cycling on, shown about once a second at a
    // tick edge, so that whole ticks are measured.
    const uint32_t before = TimerTicks();
    uint32_t start = 0, frames = 0, shownAt = 0;
    bool measuring = false;
    for (;;) {
      WaitRetrace();
      RotatePalette(*this, kRingFirst, kRingLast, 1);
      RotatePalette(*this, kSeaFirst, kSeaLast, -1);
      const uint32_t now = TimerTicks();
      if (!measuring) {
        measuring = now != before;
        start = now;
      } else {
        ++frames;
        const uint32_t elapsed = now >= start ? now - start : now + kTicksPerDay - start;
        if (elapsed >= shownAt + kMeasureTicks) {
          ShowFrameRate(frames, elapsed);
          shownAt = elapsed;
        }
      }
      if (KeyReady()) break;
    }
    if (GetKey() == 0) GetKey();  // an extended key's scan code follows
    FadeOut(*this, 1);
    WaitRetrace();  // one frame of black before text mode
  }

  // Text mode first, then the fonts.
  void Destroy() override {
    VesaScreen::Destroy();
    blf.Destroy();
    dpf.Destroy();
  }

 private:
  void DrawPicture() {
    for (int16_t k = 0; k < 32; ++k)  // the sky in bands, lighter towards the horizon
      Bar(0, int16_t(k * 4), maxX, int16_t(k * 4 + 3), kSkyFirst + k);
    for (int16_t y = kHorizon; y < kBarTop; ++y)  // the sea in rows of its 32 blues
      HLine(0, maxX, y, kSeaFirst + (y - kHorizon) % 32);
    for (int16_t y = kHorizon + 6; y < kBarTop; y += 7) {  // crests across the swell
      const int16_t a = int16_t(y % 3 * 6);
      const Point crest[] = {{int16_t(-10 + a), y},
                             {int16_t(40 + a), int16_t(y - 3)},
                             {int16_t(90 + a), int16_t(y + 2)},
                             {int16_t(150 + a), int16_t(y - 3)},
                             {int16_t(210 + a), int16_t(y + 2)},
                             {int16_t(270 + a), int16_t(y - 3)},
                             {int16_t(330 + a), y}};
      BSpline(7, crest, 8, kSeaFirst + (y - kHorizon + 16) % 32);
    }
    // The island: a B-spline coast on the horizon, its land filled below.
    const Point coast[] = {{236, kHorizon}, {250, 118}, {268, 110}, {290, 114}, {319, 121}};
    const Point land[] = {{238, kHorizon}, {252, 119}, {268, 112},
                          {290, 116},      {319, 122}, {319, kHorizon}};
    FillPolygon(6, land, kIsland);
    BSpline(5, coast, 16, kWood);
    // The sun with its halo.
    Circle(262, 52, 24, kHalo);
    FillCircle(262, 52, 19, kSun);
    // The rainbow ring: discs from the outside in, one entry each, around a disc of sky.
    for (int16_t r = 55; r >= 8; --r)
      FillCircle(70, 72, r, kRingFirst + (55 - r));
    FillCircle(70, 72, 7, kSkyFirst + 18);
    // The boat: hull, mast and sail.
    const Point hull[] = {{178, 150}, {252, 150}, {240, 163}, {190, 163}};
    FillPolygon(4, hull, kHull);
    Polygon(4, hull, kWood);
    Bar(214, 108, 216, 149, kWood);
    const Point sail[] = {{218, 110}, {218, 146}, {247, 146}};
    FillPolygon(3, sail, kSail);
    // Two gulls, each two Bezier wings.
    const int16_t gulls[2][2] = {{150, 38}, {184, 24}};
    for (const auto& g : gulls) {
      Bezier(g[0], g[1], int16_t(g[0] + 4), int16_t(g[1] - 6), int16_t(g[0] + 8), int16_t(g[1] - 6),
             int16_t(g[0] + 11), g[1], 8, kGull);
      Bezier(int16_t(g[0] + 11), g[1], int16_t(g[0] + 14), int16_t(g[1] - 6), int16_t(g[0] + 18),
             int16_t(g[1] - 6), int16_t(g[0] + 22), g[1], 8, kGull);
    }
    blf.DrawCentered(2, "Palette in motion");
    Bar(0, kBarTop, maxX, maxY, kBar);
    dpf.SetColor(kText);
    dpf.DrawText(4, kBarTop + 2, "Colour cycling on the retrace");
    ShowFrameRate(0, 0);
  }

  // The frame rate as frames x 18.2065 / ticks, to a tenth; dashes before the first
  // measurement.
  void ShowFrameRate(uint32_t frames, uint32_t ticks) {
    char text[48];
    if (ticks == 0) {
      std::snprintf(text, sizeof text, "--.- frames a second; any key ends");
    } else {
      const uint64_t tenths = uint64_t(frames) * 182065 / (uint64_t(ticks) * 1000);
      std::snprintf(text, sizeof text, "%2u.%u frames a second; any key ends",
                    unsigned(tenths / 10), unsigned(tenths % 10));
    }
    Bar(0, kBarTop + 10, maxX, maxY, kBar);
    dpf.DrawText(4, kBarTop + 11, text);
  }

  BlfFont blf{*this};
  DpfFont dpf{*this};
};

}  // namespace

int main() {
  DescribeKeys(kAnyKeyEnds);
  DemoScreen screen;
  screen.Run();
  screen.Destroy();
  return 0;
}
