// pacing: a ball that bounces across the screen at the display's own rate. Each frame waits
// for the vertical retrace, then draws the next step on a memory surface and copies it to
// the screen, so the ball moves the same distance every frame whatever the machine's speed.
// The BIOS clock measures the frame rate; any key ends the program, which then prints it
// (70 frames a second in mode 13h).
#include <cstdint>
#include <cstdio>

#include <glyf/glyf.h>

namespace {

constexpr int16_t kSize = 16;  // the ball is kSize x kSize pixels
constexpr int16_t kSpeedX = 2, kSpeedY = 1;
constexpr uint32_t kTicksPerDay = 0x1800B0;  // the BIOS count starts again here

// Draws the ball at the top-left corner of the surface; colour 0 is left transparent.
void DrawBall(glyf::Screen& surface) {
  surface.Bar(0, 0, kSize - 1, kSize - 1, 0);
  surface.FillCircle(kSize / 2, kSize / 2, kSize / 2 - 1, 14);
  surface.FillCircle(kSize / 2 - 2, kSize / 2 - 2, 2, 15);
}

// Ticks from `start` to `now`, across midnight too.
uint32_t TicksBetween(uint32_t start, uint32_t now) {
  return now >= start ? now - start : now + kTicksPerDay - start;
}

}  // namespace

int main() {
  glyf::VesaScreen screen;
  if (!screen.SetMode(0x13)) {
    glyf::WriteLine("pacing: cannot enter mode 13h");
    return 1;
  }
  glyf::Screen buffer;
  uint16_t ballBlock = 0;
  if (buffer.AllocBuffer(320, 200)) {
    DrawBall(buffer);
    glyf::AllocLarge(ballBlock, buffer.SpriteSize(0, 0, kSize - 1, kSize - 1));
  }
  if (ballBlock == 0) {
    glyf::WriteLine("pacing: not enough memory");
    buffer.Destroy();
    screen.Destroy();
    return 1;
  }
  const glyf::LargePtr ball{0, ballBlock};
  buffer.GetSprite(0, 0, kSize - 1, kSize - 1, ball);

  int16_t x = 0, y = 0, dx = kSpeedX, dy = kSpeedY;
  // The frame rate is measured between tick edges: from the first change of the count on.
  const uint32_t before = glyf::TimerTicks();
  uint32_t start = 0, frames = 0, ticks = 0, framesAtTick = 0;
  bool measuring = false;
  while (!glyf::KeyReady()) {
    glyf::WaitRetrace();
    buffer.Clear(1);
    buffer.PutSprite(x, y, ball);
    screen.CopyScreen(buffer);

    const uint32_t now = glyf::TimerTicks();
    if (!measuring) {
      measuring = now != before;
      start = now;
    } else {
      ++frames;
      const uint32_t elapsed = TicksBetween(start, now);
      if (elapsed != ticks) {  // a tick edge: the frames up to here took whole ticks
        ticks = elapsed;
        framesAtTick = frames;
      }
    }
    // Bounce off the edges.
    if (x + dx < 0 || x + dx + kSize - 1 > int16_t(screen.maxX)) dx = int16_t(-dx);
    if (y + dy < 0 || y + dy + kSize - 1 > int16_t(screen.maxY)) dy = int16_t(-dy);
    x = int16_t(x + dx);
    y = int16_t(y + dy);
  }
  if (glyf::GetKey() == 0) glyf::GetKey();  // an extended key's scan code follows

  glyf::FreeLarge(ballBlock);
  buffer.Destroy();
  screen.Destroy();
  char line[64];
  if (ticks == 0) {
    std::snprintf(line, sizeof line, "pacing: too short to measure");
  } else {
    // frames x 18.2065 / ticks, to a tenth.
    const uint64_t tenths = uint64_t(framesAtTick) * 182065 / (uint64_t(ticks) * 1000);
    std::snprintf(line, sizeof line, "pacing: %u.%u frames a second", unsigned(tenths / 10),
                  unsigned(tenths % 10));
  }
  glyf::WriteLine(line);
  return 0;
}
