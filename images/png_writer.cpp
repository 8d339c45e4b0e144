// PNG writer, through libpng: 8-bit palette pictures with a PLTE of the palette's count
// (more when pixels use entries past it), and a tRNS that gives the transparent index (if
// any) alpha 0. Compression and row filters are libpng's defaults for palette pictures
// (zlib level 6, no filters).
#if GLYF_IMAGES_PNG

#include <png.h>

#include <cstring>
#include <vector>

#include <glyf/images/engine/picture_codec.h>

namespace glyf::images {

namespace {

struct PngSink {
  std::vector<uint8_t>* out;
  char message[160];
};

void WriteTo(png_structp png, png_bytep data, size_t count) {
  auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
  sink->out->insert(sink->out->end(), data, data + count);
}

void Flush(png_structp) {}

void OnError(png_structp png, png_const_charp message) {
  auto* sink = static_cast<PngSink*>(png_get_error_ptr(png));
  std::snprintf(sink->message, sizeof sink->message, "%s", message);
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

}  // namespace

PictureResult EncodePng(const PixelBlock& pixels, const PicturePalette& palette,
                        std::vector<uint8_t>& out) {
  out.clear();
  out.reserve(size_t(pixels.width) * pixels.height / 4 + 1024);
  PngSink sink{&out, {}};
  // A PNG's pixels must not pass its palette: one that does is given entries up to its
  // largest index (those past the palette's count are 0).
  uint8_t largest = 0;
  const size_t total = size_t(pixels.width) * pixels.height;
  for (size_t i = 0; i < total; ++i)
    largest = pixels.pixels[i] > largest ? pixels.pixels[i] : largest;
  int count = palette.count == 0 ? 256 : (palette.count > 256 ? 256 : palette.count);
  if (count <= largest) count = largest + 1;
  png_color entries[256];
  for (int i = 0; i < count; ++i)
    entries[i] = png_color{palette.colours[i][0], palette.colours[i][1], palette.colours[i][2]};
  png_byte alpha[256];
  const int transparent = palette.transparent < count ? palette.transparent : -1;
  for (int i = 0; i <= transparent; ++i)
    alpha[i] = i == transparent ? 0 : 255;
  std::vector<png_bytep> rows(pixels.height);
  for (uint32_t y = 0; y < pixels.height; ++y)
    rows[y] = const_cast<png_bytep>(pixels.pixels + size_t(y) * pixels.width);

  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, OnError, OnWarning);
  if (!png) return Failure(PictureError::TooLarge, "no memory for the PNG writer");
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return Failure(PictureError::WriteFailed, std::string("PNG: ") + sink.message);
  }
  png_set_write_fn(png, &sink, WriteTo, Flush);
  png_set_IHDR(png, info, pixels.width, pixels.height, 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, entries, count);
  if (transparent >= 0) png_set_tRNS(png, info, alpha, transparent + 1, nullptr);
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return {};
}

}  // namespace glyf::images

#endif  // GLYF_IMAGES_PNG
