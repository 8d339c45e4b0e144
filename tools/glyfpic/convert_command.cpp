// glyfpic convert IN OUT: a palette picture into the format OUT's extension names, every
// index and palette entry unchanged.
#include "tools/glyfpic/commands.h"

namespace glyfpic {

int ConvertCommand(int argc, char** argv) {
  Arguments a;
  int exitCode = 0;
  if (!ParseCommand(argc, argv, 2, {}, a, exitCode)) return exitCode;
  const std::string& in = a.positional()[0];
  const std::string& out = a.positional()[1];
  if (!CheckPictureOutput(out, exitCode)) return exitCode;
  glyf::Screen surface;
  glyf::PicturePalette palette;
  if (!LoadInput(in, surface, palette, exitCode)) return exitCode;
  const bool saved = SaveOutput(out, surface, palette, exitCode);
  surface.Destroy();
  return saved ? 0 : exitCode;
}

}  // namespace glyfpic
