// glyfpic map IN OUT --palette PICTURE [--dither]: any picture (truecolour PNG or BMP, or a
// palette picture) mapped onto the palette of another picture, which OUT then holds.
#include <glyf/platform/runtime.h>
#include "tools/glyfpic/colour_mapping.h"
#include "tools/glyfpic/commands.h"

namespace glyfpic {

int MapCommand(int argc, char** argv) {
  Arguments a;
  int exitCode = 0;
  if (!ParseCommand(argc, argv, 2, {{"palette", true}, {"dither", false}}, a, exitCode))
    return exitCode;
  const std::string& in = a.positional()[0];
  const std::string& out = a.positional()[1];
  if (!a.Has("palette")) return UsageError("map needs --palette PICTURE");
  // The output name is checked before any picture is read, so a refused name costs no work.
  if (!CheckPictureOutput(out, exitCode)) return exitCode;
  glyf::Screen paletteSurface;
  glyf::PicturePalette palette;
  if (!LoadInput(*a.Value("palette"), paletteSurface, palette, exitCode)) return exitCode;
  // Only the palette is needed from this picture; its pixels are released before the result's
  // surface is allocated.
  paletteSurface.Destroy();

  RgbaPicture picture;
  std::string error;
  if (!ReadRgba(in, picture, error)) return Fail(in + ": " + error);
  // ReadRgba limits the number of pixels, not each side: 70,000 x 10 gets through it, and the
  // uint16_t cast at AllocBuffer would turn that width into 4,464.
  if (picture.width > glyf::kMaxPictureWidth || picture.height > glyf::kMaxPictureHeight)
    return Fail(in + ": " + std::to_string(picture.width) + " x " + std::to_string(picture.height) +
                " pixels: a surface holds at most 65535 x 4096");
  MappingOptions options;
  options.dither = a.Has("dither");
  // A negative value means that the palette names no transparent index; the options then keep
  // their defaults.
  if (palette.transparent >= 0) {
    options.transparent = uint8_t(palette.transparent);
    options.avoidTransparent = true;
  }
  const std::vector<uint8_t> indices = MapOntoPalette(picture, palette, options);

  glyf::Screen surface;
  if (!surface.AllocBuffer(uint16_t(picture.width), uint16_t(picture.height)))
    return Fail(in + ": " + std::to_string(picture.width) + " x " + std::to_string(picture.height) +
                " pixels do not fit the emulated PC's memory");
  uint8_t* pixels =
      glyf::WriteBytes(surface.selector, surface.PixelOffset(0, 0), picture.width * picture.height);
  // One index per pixel, row after row without gaps, fills the single view of width x height
  // bytes.
  std::copy(indices.begin(), indices.end(), pixels);
  const bool saved = SaveOutput(out, surface, palette, exitCode);
  surface.Destroy();
  return saved ? 0 : exitCode;
}

}  // namespace glyfpic
