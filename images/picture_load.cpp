// Loading pictures: the file read whole, its format found from its content, its size
// checked against what a surface and the file itself can hold, and only then a memory
// surface of that size made and filled by the format's reader.
#include <glyf/images/picture.h>

#include <algorithm>

#include <glyf/images/engine/picture_codec.h>
#include <glyf/platform/runtime.h>
#include <glyf/vesa/vesa_screen.h>

namespace glyf {

namespace {

using images::Failure;
using images::SizeText;

PictureResult Probe(const images::FileBytes& bytes, PictureInfo& info) {
  std::string kind;
  switch (images::DetectFormat(bytes, kind)) {
    case PictureFormat::Pcx:
      return images::ProbePcx(bytes, info);
    case PictureFormat::Bmp:
      return images::ProbeBmp(bytes, info);
    case PictureFormat::Png:
      return images::ProbePng(bytes, info);
    case PictureFormat::Unknown:
      break;
  }
  return Failure(PictureError::Unsupported, kind);
}

PictureResult Open(const std::string& fileName, images::LoadedFile& file, PictureInfo& info) {
  if (PictureResult r = images::ReadWholeFile(fileName, file); !r) return r;
  if (PictureResult r = Probe(file.bytes, info); !r) return r;
  return images::CheckSurfaceLimits(info);
}

// Returns a surface to the empty state of a constructed one, releasing a block it owns
// (not through the virtual Destroy: the surface is a plain one, see LoadPicture).
void Empty(Screen& surface) {
  if (surface.kind == OwnBuffer) FreeLarge(surface.selector);
  surface.kind = None;
  surface.bitsPerPixel = 0;
  surface.selector = 0;
  surface.width = surface.height = surface.maxX = surface.maxY = 0;
}

PictureResult Decode(const images::FileBytes& bytes, const PictureInfo& info, Screen& surface,
                     PicturePalette& palette) {
  images::PixelTarget target;
  target.surface = &surface;
  target.pitch = surface.width;
  target.pixels = WriteBytes(surface.selector, surface.PixelOffset(0, 0),
                             uint32_t(surface.width) * surface.height);
  switch (info.format) {
    case PictureFormat::Pcx:
      return images::DecodePcx(bytes, info, target, palette);
    case PictureFormat::Bmp:
      return images::DecodeBmp(bytes, info, target, palette);
    case PictureFormat::Png:
      return images::DecodePng(bytes, info, target, palette);
    case PictureFormat::Unknown:
      break;
  }
  return Failure(PictureError::Unsupported, "an unknown picture format");
}

}  // namespace

PictureResult ReadPictureInfo(const std::string& fileName, PictureInfo& info) {
  images::LoadedFile file;
  info = PictureInfo{};
  PictureResult r = images::ReadWholeFile(fileName, file);
  return r ? Probe(file.bytes, info) : r;
}

PictureResult LoadPicture(const std::string& fileName, Screen& surface, PicturePalette& palette) {
  if (dynamic_cast<VesaScreen*>(&surface))
    return Failure(PictureError::Unsupported,
                   "a VesaScreen shows video memory (load into a Screen, or draw into it)");
  if (surface.selector != 0)
    return Failure(PictureError::Unsupported,
                   "the surface already has pixels (load into an empty screen, or draw into it)");
  Empty(surface);  // a destroyed surface is empty again
  images::LoadedFile file;
  PictureInfo info;
  if (PictureResult r = Open(fileName, file, info); !r) return r;
  if (!surface.AllocBuffer(uint16_t(info.width), uint16_t(info.height))) {
    Empty(surface);
    return Failure(PictureError::TooLarge, SizeText(info.width, info.height) +
                                               " pixels do not fit the emulated PC's memory");
  }
  PicturePalette read;
  PictureResult r = Decode(file.bytes, info, surface, read);
  if (!r) {
    Empty(surface);
    return r;
  }
  palette = read;
  return {};
}

PictureResult DrawPicture(const std::string& fileName, Screen& screen, int16_t x, int16_t y,
                          PicturePalette& palette) {
  if (screen.selector == 0) return Failure(PictureError::Unsupported, "the screen has no pixels");
  Screen picture;
  PictureResult r = LoadPicture(fileName, picture, palette);
  if (!r) return r;
  // The part that lands on the screen, in 32 bits; CopyRect then sees only values that
  // its 16-bit arithmetic holds.
  const int32_t left = x < 0 ? 0 : x, top = y < 0 ? 0 : y;
  const int32_t right = std::min<int32_t>(int32_t(x) + picture.maxX, screen.maxX);
  const int32_t bottom = std::min<int32_t>(int32_t(y) + picture.maxY, screen.maxY);
  if (left <= right && top <= bottom)
    screen.CopyRect(int16_t(left), int16_t(top), picture, int16_t(left - x), int16_t(top - y),
                    int16_t(right - x), int16_t(bottom - y));
  picture.Destroy();
  return {};
}

}  // namespace glyf
