// glyfpic info FILE: format, size, bits, palette entries and the entries the pixels use;
// what is wrong with the file as "problem:" lines (exit code 3).
#include <cstdio>
#include <string>

#include <glyf/images/picture.h>
#include "tools/glyfpic/commands.h"

namespace glyfpic {

int InfoCommand(int argc, char** argv) {
  Arguments a;
  int exitCode = 0;
  if (!ParseCommand(argc, argv, 1, {}, a, exitCode)) return exitCode;
  const std::string path = a.positional()[0];
  glyf::PictureInfo info;
  glyf::PictureResult r = glyf::ReadPictureInfo(path, info);
  // A file that is missing or of an unsupported kind is a failed command and goes through Fail.
  // Other read errors are findings: they are printed as a problem line after the file line, with
  // kExitProblems.
  if (r.error == glyf::PictureError::Missing || r.error == glyf::PictureError::Unsupported)
    return Fail(path + ": " + r.reason);
  std::printf("file: %s\n", path.c_str());
  if (!r) {
    std::printf("problem: %s\n", r.reason.c_str());
    return kExitProblems;
  }
  std::printf("format: %s\n", glyf::PictureFormatName(info.format));
  std::printf("size: %u x %u\n", info.width, info.height);
  std::printf("bits per pixel: %u\n", unsigned(info.bitsPerPixel));
  std::printf("palette entries: %u\n", unsigned(info.paletteCount));
  std::printf("stored: %s\n", info.detail.c_str());

  glyf::Screen surface;
  glyf::PicturePalette palette;
  // The pixels are loaded only after the figures from ReadPictureInfo are printed, so a picture
  // whose load fails still shows its format and size before the problem line.
  r = glyf::LoadPicture(path, surface, palette);
  if (!r) {
    std::printf("problem: %s\n", r.reason.c_str());
    return kExitProblems;
  }
  bool used[256] = {};
  for (uint32_t y = 0; y < info.height; ++y)
    for (uint32_t x = 0; x < info.width; ++x)
      used[uint8_t(surface.GetPixel(int16_t(x), int16_t(y)))] = true;
  // The used table holds what the rest needs, so the surface is released here, ahead of both
  // returns below.
  surface.Destroy();
  int count = 0, largest = 0;
  for (int i = 0; i < 256; ++i)
    if (used[i]) ++count, largest = i;
  std::printf("palette entries used: %d (largest index %d)\n", count, largest);
  if (palette.transparent >= 0) std::printf("transparent index: %d\n", palette.transparent);
  // Indices count from 0: with 16 entries, a largest index of 15 passes and 16 is a problem.
  if (largest >= palette.count) {
    std::printf("problem: pixels use index %d, past the palette's %u entries\n", largest,
                unsigned(palette.count));
    return kExitProblems;
  }
  return 0;
}

}  // namespace glyfpic
