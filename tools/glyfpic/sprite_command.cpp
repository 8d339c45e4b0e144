// glyfpic sprite IN OUT [--transparent N] [--palette-out PICTURE] and glyfpic image IN OUT:
// a picture as the library's sprite (GetSprite of the whole picture; index 0 is left out)
// or image block (GetImage: width, height, then the pixels).
//
// A sprite's offsets are 16-bit and a row holds at most 255 runs, so a picture whose
// sprite would pass 65,535 bytes or such a row is refused with the figures, before any
// sprite is made.
#include <utility>
#include <vector>

#include <glyf/platform/runtime.h>
#include "tools/glyfpic/commands.h"

namespace glyfpic {

namespace {

constexpr uint64_t kMaxSprite = 65535;

// The bytes of the picture's sprite, counted in 64 bits; false with a reason for a row of
// more than 255 runs.
bool MeasureSprite(glyf::Screen& s, uint64_t& size, std::string& error) {
  const uint32_t w = uint32_t(s.maxX) + 1, h = uint32_t(s.maxY) + 1;
  size = 8 + 2 * uint64_t(h);
  for (uint32_t y = 0; y < h; ++y) {
    uint32_t runs = 0;
    size += 1;
    for (uint32_t x = 0; x < w;) {
      if (s.GetPixel(int16_t(x), int16_t(y)) == glyf::TransparentColour) {
        ++x;
        continue;
      }
      uint32_t end = x;
      while (end < w && s.GetPixel(int16_t(end), int16_t(y)) != glyf::TransparentColour)
        ++end;
      size += 4 + (end - x);
      ++runs;
      x = end;
    }
    if (runs > 255) {
      error = "row " + std::to_string(y) + " has " + std::to_string(runs) +
              " runs of ink (a sprite row holds at most 255)";
      return false;
    }
  }
  return true;
}

std::vector<uint8_t> BlockBytes(uint16_t block, uint32_t size) {
  const uint8_t* p = glyf::ReadBytes(block, 0, size);
  return std::vector<uint8_t>(p, p + size);
}

// Swaps indices a and b in the pixels and the palette.
void SwapIndices(glyf::Screen& s, glyf::PicturePalette& palette, uint8_t a, uint8_t b) {
  for (int y = 0; y <= s.maxY; ++y)
    for (int x = 0; x <= s.maxX; ++x) {
      const int32_t v = s.GetPixel(int16_t(x), int16_t(y));
      if (v == a || v == b) s.PutPixel(int16_t(x), int16_t(y), v == a ? b : a);
    }
  std::swap(palette.colours[a], palette.colours[b]);
  if (palette.count <= std::max(a, b)) palette.count = uint16_t(std::max(a, b) + 1);
}

// A 16 x 16 picture of the indices 0 to 255 in the palette.
bool SavePaletteSwatch(const std::string& path, const glyf::PicturePalette& palette,
                       int& exitCode) {
  glyf::Screen swatch;
  if (!swatch.AllocBuffer(16, 16)) return Fail("no memory for the palette picture") == 0;
  for (int i = 0; i < 256; ++i)
    swatch.PutPixel(int16_t(i % 16), int16_t(i / 16), i);
  glyf::PicturePalette all = palette;
  all.count = 256;
  const bool saved = SaveOutput(path, swatch, all, exitCode);
  swatch.Destroy();
  return saved;
}

}  // namespace

int SpriteCommand(int argc, char** argv) {
  Arguments a;
  int exitCode = 0;
  if (!ParseCommand(argc, argv, 2, {{"transparent", true}, {"palette-out", true}}, a, exitCode))
    return exitCode;
  const std::string& in = a.positional()[0];
  const std::string& out = a.positional()[1];
  long transparent = -1;
  if (a.Has("transparent") && !ParseNumber(*a.Value("transparent"), 0, 255, transparent))
    return UsageError("--transparent needs an index from 0 to 255");
  if (a.Has("palette-out") && !CheckPictureOutput(*a.Value("palette-out"), exitCode))
    return exitCode;
  glyf::Screen surface;
  glyf::PicturePalette palette;
  if (!LoadInput(in, surface, palette, exitCode)) return exitCode;
  // A PNG that names its transparent index gives it, unless --transparent says otherwise.
  if (transparent < 0 && palette.transparent > 0) transparent = palette.transparent;
  if (transparent > 0) {
    SwapIndices(surface, palette, uint8_t(transparent), 0);
    palette.transparent = 0;
    Note("index " + std::to_string(transparent) + " is the transparent one: indices " +
         std::to_string(transparent) + " and 0 are swapped in pixels and palette" +
         (a.Has("palette-out") ? " (the swapped palette is in " + *a.Value("palette-out") + ")"
                               : " (--palette-out PICTURE saves the swapped palette)"));
  }
  uint64_t size = 0;
  std::string error;
  if (!MeasureSprite(surface, size, error)) {
    surface.Destroy();
    return Fail(in + ": " + error);
  }
  if (size > kMaxSprite) {
    surface.Destroy();
    return Fail(in + ": its sprite would take " + std::to_string(size) +
                " bytes (a sprite holds at most 65,535)");
  }
  uint16_t block = 0;
  glyf::AllocLarge(block, int32_t(size));
  if (block == 0) {
    surface.Destroy();
    return Fail("no memory for the sprite");
  }
  surface.GetSprite(0, 0, surface.maxX, surface.maxY, glyf::LargePtr{0, block});
  const std::vector<uint8_t> bytes = BlockBytes(block, uint32_t(size));
  glyf::FreeLarge(block);
  bool ok = WriteOutput(out, bytes, exitCode);
  if (ok && a.Has("palette-out"))
    ok = SavePaletteSwatch(*a.Value("palette-out"), palette, exitCode);
  surface.Destroy();
  return ok ? 0 : exitCode;
}

int ImageCommand(int argc, char** argv) {
  Arguments a;
  int exitCode = 0;
  if (!ParseCommand(argc, argv, 2, {}, a, exitCode)) return exitCode;
  const std::string& in = a.positional()[0];
  const std::string& out = a.positional()[1];
  glyf::Screen surface;
  glyf::PicturePalette palette;
  if (!LoadInput(in, surface, palette, exitCode)) return exitCode;
  const int32_t size = surface.ImageSize(0, 0, int16_t(surface.maxX), int16_t(surface.maxY));
  uint16_t block = 0;
  glyf::AllocLarge(block, size);
  if (block == 0) {
    surface.Destroy();
    return Fail("no memory for the image block");
  }
  surface.GetImage(0, 0, int16_t(surface.maxX), int16_t(surface.maxY), glyf::LargePtr{0, block});
  const std::vector<uint8_t> bytes = BlockBytes(block, uint32_t(size));
  glyf::FreeLarge(block);
  surface.Destroy();
  return WriteOutput(out, bytes, exitCode) ? 0 : exitCode;
}

}  // namespace glyfpic
