// glyfpic show FILE -o OUT --palette PICTURE [--background PICTURE]: a sprite or image
// block file drawn back into a picture, with the palette of another picture. The picture
// is the background picture when one is given (the sprite drawn over it at 0, 0), else as
// large as the sprite's ink reaches or the image block is, its background index 0.
//
// A file whose size is 4 + width x height of its first two words is an image block;
// otherwise it must look like a sprite (a row table whose first entry counts its rows).
#include <fstream>
#include <iterator>
#include <vector>

#include <glyf/platform/files.h>
#include <glyf/platform/runtime.h>
#include "tools/glyfpic/commands.h"

namespace glyfpic {

namespace {

constexpr uint64_t kLargestBlock = 4 + 65535ull * 4096;

uint16_t U16(const std::vector<uint8_t>& b, size_t at) {
  return uint16_t(b[at] | (b[at + 1] << 8));
}

}  // namespace

int ShowCommand(int argc, char** argv) {
  Arguments a;
  int exitCode = 0;
  if (!ParseCommand(argc, argv, 1, {{"o", true}, {"palette", true}, {"background", true}}, a,
                    exitCode))
    return exitCode;
  const std::string& in = a.positional()[0];
  if (!a.Has("o")) return UsageError("show needs -o OUT");
  if (!a.Has("palette")) return UsageError("show needs --palette PICTURE");
  const std::string out = *a.Value("o");
  if (!CheckPictureOutput(out, exitCode)) return exitCode;

  if (glyf::KindOfPath(in) != glyf::PathKind::Regular)
    return Fail(
        in + ": " +
        (glyf::KindOfPath(in) == glyf::PathKind::Missing ? "no such file" : "not a regular file"));
  std::ifstream file(in, std::ios::binary | std::ios::ate);
  const auto length = file.tellg();
  if (length < 0 || uint64_t(length) > kLargestBlock)
    return Fail(in + ": larger than any sprite or image block");
  file.seekg(0);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), {});

  uint32_t w = 0, h = 0;
  bool image = false;
  if (bytes.size() >= 4 && U16(bytes, 0) > 0 && U16(bytes, 2) > 0 &&
      bytes.size() == 4 + uint64_t(U16(bytes, 0)) * U16(bytes, 2)) {
    image = true;
    w = U16(bytes, 0);
    h = U16(bytes, 2);
  } else if (bytes.size() >= 11 && bytes.size() <= 65535 && U16(bytes, 8) >= 2 &&
             U16(bytes, 8) % 2 == 0 && U16(bytes, 8) / 2 <= 4096 &&
             8u + U16(bytes, 8) < bytes.size()) {
    const int16_t right = int16_t(U16(bytes, 4));
    w = right < 0 ? 1 : uint32_t(right) + 1;
    h = U16(bytes, 8) / 2;
  } else {
    return Fail(in + ": neither a sprite nor an image block");
  }

  glyf::Screen palettePicture;
  glyf::PicturePalette palette;
  if (!LoadInput(*a.Value("palette"), palettePicture, palette, exitCode)) return exitCode;
  palettePicture.Destroy();
  glyf::Screen canvas;
  glyf::PicturePalette ignored;
  if (a.Has("background")) {
    if (!LoadInput(*a.Value("background"), canvas, ignored, exitCode)) return exitCode;
  } else if (!canvas.AllocBuffer(uint16_t(w), uint16_t(h))) {
    return Fail(in + ": " + std::to_string(w) + " x " + std::to_string(h) +
                " pixels do not fit the emulated PC's memory");
  }
  uint16_t block = 0;
  glyf::AllocLarge(block, int32_t(bytes.size()));
  if (block == 0) {
    canvas.Destroy();
    return Fail("no memory for " + in);
  }
  std::copy(bytes.begin(), bytes.end(), glyf::WriteBytes(block, 0, uint32_t(bytes.size())));
  if (image)
    canvas.PutImage(0, 0, glyf::LargePtr{0, block});
  else
    canvas.PutSprite(0, 0, glyf::LargePtr{0, block});
  glyf::FreeLarge(block);
  const bool saved = SaveOutput(out, canvas, palette, exitCode);
  canvas.Destroy();
  return saved ? 0 : exitCode;
}

}  // namespace glyfpic
