// glyfpic transmap PICTURE --weights R,G,B -o MAP and glyfpic lightmap PICTURE --target
// R,G,B -o MAP: a translucency or lighting map of 65,536 bytes made from the palette of a
// picture, narrowed to 6-bit values first as the screens hold it; only the entries the
// picture holds are chosen from.
#include <glyf/colour_maps/build_maps.h>
#include <glyf/images/palette_depth.h>
#include "tools/glyfpic/commands.h"

namespace glyfpic {

namespace {

// Three whole numbers of 0 to 255 separated by commas.
bool ParseTriple(const std::string& text, glyf::Rgb& out) {
  long v[3];
  size_t start = 0;
  for (int i = 0; i < 3; ++i) {
    const size_t comma = text.find(',', start);
    if ((comma == std::string::npos) != (i == 2)) return false;
    const std::string part =
        text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (!ParseNumber(part, 0, 255, v[i])) return false;
    start = comma + 1;
  }
  out = glyf::Rgb{uint8_t(v[0]), uint8_t(v[1]), uint8_t(v[2])};
  return true;
}

// The shared steps: the command line, the picture's palette, the map built and written.
int MapFromPalette(int argc, char** argv, const char* option, bool light) {
  Arguments a;
  int exitCode = 0;
  if (!ParseCommand(argc, argv, 1, {{option, true}, {"o", true}}, a, exitCode)) return exitCode;
  const std::string command = argv[1];
  if (!a.Has(option)) return UsageError(command + " needs --" + option + " R,G,B (each 0 to 255)");
  if (!a.Has("o")) return UsageError(command + " needs -o MAP");
  glyf::Rgb value;
  if (!ParseTriple(*a.Value(option), value))
    return UsageError("--" + std::string(option) +
                      " takes three numbers of 0 to 255, as 128,128,128");
  const std::string& in = a.positional()[0];
  glyf::Screen surface;
  glyf::PicturePalette palette;
  if (!LoadInput(in, surface, palette, exitCode)) return exitCode;
  surface.Destroy();

  uint8_t dac[768];
  for (int i = 0; i < 256; ++i)
    for (int c = 0; c < 3; ++c)
      dac[3 * i + c] = glyf::NarrowToDac(palette.colours[i][c]);
  glyf::ColourMap map;
  if (!map.Valid()) return Fail("no memory for the map");
  const uint16_t entries = palette.count ? palette.count : 256;
  if (light) {
    // The target is a colour as pictures give them, narrowed as the palette is.
    const glyf::Rgb target{glyf::NarrowToDac(value.red), glyf::NarrowToDac(value.green),
                           glyf::NarrowToDac(value.blue)};
    glyf::BuildLightMap(map, dac, target, entries);
  } else {
    glyf::BuildTransMap(map, dac, value, entries);
  }
  const uint8_t* bytes = map.Bytes();
  if (!WriteOutput(*a.Value("o"), std::vector<uint8_t>(bytes, bytes + glyf::ColourMap::kSize),
                   exitCode))
    return exitCode;
  return 0;
}

}  // namespace

int TransmapCommand(int argc, char** argv) {
  return MapFromPalette(argc, argv, "weights", false);
}

int LightmapCommand(int argc, char** argv) {
  return MapFromPalette(argc, argv, "target", true);
}

}  // namespace glyfpic
