// hello: a first glyf program. Mode 13h (320 x 200, 256 colours), a filled circle, a bar
// and a line of text in the PC's 8 x 8 font, then a wait for a key.
#include <glyf/glyf.h>

int main() {
  glyf::VesaScreen screen;
  glyf::DpfFont font(screen);
  if (!font.Load("ROM8X8.DPF")) {
    glyf::WriteLine("hello: cannot read the font ROM8X8.DPF");
    return 1;
  }
  if (!screen.SetMode(0x13)) {
    glyf::WriteLine("hello: cannot enter mode 13h");
    return 1;
  }

  screen.FillCircle(160, 80, 50, 4);  // colours of the default palette: 4 red
  screen.Bar(60, 145, 259, 160, 1);   // 1 blue
  font.SetColor(15);                  // 15 white
  font.DrawCentered(176, "Hello from glyf");

  glyf::GetKey();
  screen.Destroy();  // back to text mode
  font.Destroy();
  return 0;
}
