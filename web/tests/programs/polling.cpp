// A program for the browser tests: the three polling loops a program may run. In mode 13h
// it moves a bar one pixel per retrace until a key waits (KeyReady and WaitRetrace), then
// draws dots while it polls the tick count for about a second (TimerTicks), and ends with
// exit code 0. The page must stay responsive throughout and show the bar moving.
#include <glyf/glyf.h>

int main() {
  glyf::VesaScreen screen;
  if (!screen.SetMode(0x13)) {
    glyf::WriteLine("polling: cannot enter mode 13h");
    return 1;
  }
  int16_t x = 0;
  while (!glyf::KeyReady()) {
    screen.Bar(0, 90, 319, 110, 0);
    screen.Bar(x, 90, int16_t(x + 19), 110, 4);
    x = int16_t((x + 1) % 300);
    glyf::WaitRetrace();
  }
  glyf::GetKey();
  const uint32_t start = glyf::TimerTicks();
  uint32_t dots = 0;
  while (glyf::TimerTicks() - start < 18) {
    screen.PutPixel(int16_t(dots % 320), int16_t(150 + dots / 320 % 40), 15);
    ++dots;
  }
  screen.Destroy();
  return 0;
}
