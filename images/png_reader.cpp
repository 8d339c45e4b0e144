// PNG reader, through libpng: palette pictures of 1, 2, 4 and 8 bits read as indices, grey
// ones of the same depths as indices into a grey palette. The first palette entry whose
// tRNS alpha is 0 (for grey, the tRNS grey value) is the transparent index.
//
// libpng reads from the file's bytes in memory and never past them. Its own limits are set
// to the surface's (65535 x 4096) and its chunk allocations to the file's size, and the
// ancillary chunks a palette picture does not need (text, profiles) are skipped unread.
#if GLYF_IMAGES_PNG

#include <png.h>

#include <cstring>
#include <vector>

#include <glyf/images/engine/picture_codec.h>

namespace glyf::images {

namespace {

struct PngSource {
  const uint8_t* data;
  uint32_t size;
  uint32_t at;
  bool cutShort;
  char message[160];
};

void ReadFrom(png_structp png, png_bytep out, size_t count) {
  auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
  if (source->size - source->at < count) {
    source->cutShort = true;
    png_error(png, "cut short");
  }
  std::memcpy(out, source->data + source->at, count);
  source->at += uint32_t(count);
}

void OnError(png_structp png, png_const_charp message) {
  auto* source = static_cast<PngSource*>(png_get_error_ptr(png));
  std::snprintf(source->message, sizeof source->message, "%s", message);
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

}  // namespace

PictureResult DecodePng(const FileBytes& file, const PictureInfo& info, const PixelTarget& target,
                        PicturePalette& palette) {
  PngSource source{file.data, file.size, 0, false, {}};
  std::vector<png_bytep> rows(info.height);
  for (uint32_t y = 0; y < info.height; ++y)
    rows[y] = target.pixels + size_t(y) * target.pitch;
  palette = PicturePalette{};

  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, OnError, OnWarning);
  if (!png) return Failure(PictureError::TooLarge, "no memory for the PNG reader");
  png_infop pngInfo = png_create_info_struct(png);
  if (!pngInfo || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, pngInfo ? &pngInfo : nullptr, nullptr);
    if (source.cutShort) return Failure(PictureError::Truncated, "cut short in the PNG data");
    return Failure(PictureError::Damaged, std::string("damaged PNG: ") + source.message);
  }
  png_set_read_fn(png, &source, ReadFrom);
  png_set_user_limits(png, kMaxPictureWidth, kMaxPictureHeight);
  png_set_chunk_malloc_max(png, file.size < 65536 ? 65536 : file.size);
  static const png_byte kSkipped[] = "iCCP\0iTXt\0sPLT\0tEXt\0zTXt\0eXIf\0";
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kSkipped, 6);
  png_read_info(png, pngInfo);

  png_uint_32 w, h;
  int depth, type, interlace;
  png_get_IHDR(png, pngInfo, &w, &h, &depth, &type, &interlace, nullptr, nullptr);
  if (w != info.width || h != info.height ||
      (type != PNG_COLOR_TYPE_PALETTE && type != PNG_COLOR_TYPE_GRAY) || depth > 8)
    png_error(png, "the header changed while reading");
  if (depth < 8) png_set_packing(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, pngInfo);
  if (png_get_rowbytes(png, pngInfo) != w) png_error(png, "unexpected row size");

  png_bytep alpha = nullptr;
  int alphaCount = 0;
  png_color_16p greyKey = nullptr;
  if (png_get_valid(png, pngInfo, PNG_INFO_tRNS))
    png_get_tRNS(png, pngInfo, &alpha, &alphaCount, &greyKey);
  if (type == PNG_COLOR_TYPE_PALETTE) {
    png_colorp entries = nullptr;
    int count = 0;
    if (!png_get_PLTE(png, pngInfo, &entries, &count) || count < 1) png_error(png, "no palette");
    palette.count = uint16_t(count);
    for (int i = 0; i < count; ++i) {
      palette.colours[i][0] = entries[i].red;
      palette.colours[i][1] = entries[i].green;
      palette.colours[i][2] = entries[i].blue;
    }
    for (int i = 0; i < alphaCount && alpha; ++i)
      if (alpha[i] == 0) {
        palette.transparent = int16_t(i);
        break;
      }
  } else {
    const uint32_t levels = 1u << depth;
    palette.count = uint16_t(levels);
    for (uint32_t i = 0; i < levels; ++i)
      palette.colours[i][0] = palette.colours[i][1] = palette.colours[i][2] =
          uint8_t(i * 255 / (levels - 1));
    if (greyKey && greyKey->gray < levels) palette.transparent = int16_t(greyKey->gray);
  }
  png_read_image(png, rows.data());
  png_destroy_read_struct(&png, &pngInfo, nullptr);
  return {};
}

}  // namespace glyf::images

#endif  // GLYF_IMAGES_PNG
