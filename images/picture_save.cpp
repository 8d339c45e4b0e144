// Saving pictures: the rectangle copied out of the screen with GetImage (so every kind of
// screen, banked video memory too, gives its pixels the same way), turned into the
// format's bytes and written through a temporary file.
#include <glyf/images/picture.h>

#include <utility>
#include <vector>

#include <glyf/images/engine/picture_codec.h>
#include <glyf/images/picture_file.h>
#include <glyf/platform/runtime.h>

namespace glyf {

namespace {

using images::Failure;

// Frees the image block however the save ends.
struct ImageBlock {
  // Stays 0 until AllocLarge stores a block; from then on each return path frees it through the
  // destructor.
  uint16_t selector = 0;
  ~ImageBlock() { FreeLarge(selector); }
};

}  // namespace

// Checks the format and rectangle before allocating, then copies the pixels, encodes them into a
// vector and hands that to WriteFileAtomically.
PictureResult SavePictureRect(const std::string& fileName, Screen& screen, uint16_t x1, uint16_t y1,
                              uint16_t x2, uint16_t y2, const PicturePalette& palette,
                              PictureFormat format) {
  // A format passed by the caller wins over the extension; the name is consulted only for Unknown.
  if (format == PictureFormat::Unknown) format = PictureFormatFromName(fileName);
  if (format == PictureFormat::Unknown)
    return Failure(PictureError::Unsupported,
                   "the name does not say the format (.pcx, .bmp or .png)");
  if (!PictureFormatAvailable(format))
    return Failure(PictureError::Unsupported,
                   std::string("this build writes no ") + PictureFormatName(format) + " pictures");
  if (screen.selector == 0 || screen.bitsPerPixel != 8)
    return Failure(PictureError::Unsupported, "the screen has no pixels");
  // Once sorted, x2 and y2 are the largest coordinates, so comparing them alone with the screen's
  // edges is enough.
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (x2 > screen.maxX || y2 > screen.maxY)
    return Failure(PictureError::Damaged, "the rectangle passes the edge of the screen");
  // Both corners are included: x1 = 10 and x2 = 19 give 10 columns. Widening to 32 bits first
  // keeps 0 to 65535 at 65536 instead of wrapping to 0.
  const uint32_t w = uint32_t(x2) - x1 + 1, h = uint32_t(y2) - y1 + 1;
  if (h > kMaxPictureHeight) return Failure(PictureError::TooLarge, "more than 4096 rows");

  ImageBlock image;
  const int32_t size = screen.ImageSize(int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2));
  AllocLarge(image.selector, size);
  if (image.selector == 0)
    return Failure(PictureError::TooLarge,
                   images::SizeText(w, h) + " pixels do not fit the emulated PC's memory");
  screen.GetImage(int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2), LargePtr{0, image.selector});
  images::PixelBlock pixels;
  pixels.width = w;
  pixels.height = h;
  // The pixels start 4 bytes into the image block. The selector form and the host pointer must use
  // the same offset, since they describe the same w * h bytes, with rows following each other
  // without padding.
  pixels.at = LargePtr{4, image.selector};
  pixels.pixels = ReadBytes(image.selector, 4, w * h);

  std::vector<uint8_t> bytes;
  PictureResult r;
  switch (format) {
    case PictureFormat::Pcx:
      r = images::EncodePcx(pixels, palette, bytes);
      break;
    case PictureFormat::Bmp:
      r = images::EncodeBmp(pixels, palette, bytes);
      break;
    case PictureFormat::Png:
      r = images::EncodePng(pixels, palette, bytes);
      break;
    case PictureFormat::Unknown:
      break;
  }
  // Encoding ends before any file is touched, so a picture the encoder refuses leaves an existing
  // file of that name as it was.
  if (!r) return r;
  return WriteFileAtomically(fileName, bytes.data(), bytes.size());
}

// maxX and maxY are the last valid coordinates, not the size, so they serve directly as the
// included corner. A screen without pixels is turned down by SavePictureRect.
PictureResult SavePicture(const std::string& fileName, Screen& screen,
                          const PicturePalette& palette) {
  return SavePictureRect(fileName, screen, 0, 0, screen.maxX, screen.maxY, palette);
}

}  // namespace glyf
