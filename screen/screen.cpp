#include <glyf/screen/screen.h>

#include <cstring>

#include <glyf/screen/engine/device_engine.h>
#include <glyf/screen/startup.h>

namespace glyf {

namespace {
// The library starts up before the program's own code runs.
const bool kStarted = (LibraryStartup(), true);
}  // namespace

Screen::Screen()
    : width(0),
      height(0),
      maxX(0),
      maxY(0),
      kind(None),
      bitsPerPixel(0),
      selector(0),
      baseOffset(0),
      deviceEngine(&HostEngine) {
  std::memset(rows, 0, sizeof rows);
  (void)kStarted;
}

void Screen::Destroy() {
  if (kind == OwnBuffer) FreeLarge(selector);
}

}  // namespace glyf
