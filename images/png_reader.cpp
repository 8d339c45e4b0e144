// PNG reader: palette pictures of 1, 2, 4 and 8 bits read as indices, grey ones of the same
// depths as indices into a grey palette. The first palette entry whose tRNS alpha is 0 (for
// grey, the tRNS grey value) is the transparent index.
//
// Two ways read a file, and both give the same pixels and palette:
// - the direct way takes the files most writers make (IHDR, PLTE and tRNS as a palette
//   picture has them, IDAT chunks in a row, not interlaced): every chunk's CRC checked,
//   the data inflated whole by libdeflate (which checks the stream's Adler-32) and each row
//   unfiltered straight into the surface;
// - libpng takes every other file, and every file the direct way finds anything wrong with,
//   so that libpng alone judges damaged files and gives their reasons.
// The direct way accepts nothing libpng turns down: any chunk it does not know, any field or
// length out of the usual, sends the file on to libpng.
//
// libpng reads from the file's bytes in memory and never past them. Its own limits are set
// to the surface's (65535 x 4096) and its chunk allocations to the file's size, and the
// ancillary chunks a palette picture does not need (text, profiles) are skipped unread.
#if GLYF_IMAGES_PNG

#include <libdeflate.h>
#include <png.h>

#include <cstring>
#include <memory>
#include <new>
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

uint32_t Be32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// The grey palette of a grey picture of depth bits: levels spread evenly from 0 to 255.
void GreyPalette(uint32_t depth, PicturePalette& palette) {
  const uint32_t levels = 1u << depth;
  palette.count = uint16_t(levels);
  for (uint32_t i = 0; i < levels; ++i)
    palette.colours[i][0] = palette.colours[i][1] = palette.colours[i][2] =
        uint8_t(i * 255 / (levels - 1));
}

// Undoes one row's filter: out[i] = in[i] plus the prediction from the byte to the left
// (a), the one above (b, from prior; 0 on the first row, where prior is null) and the one
// above the left one (c). Every depth of a palette or grey picture filters whole bytes.
// False for a filter type past the five there are.
bool Unfilter(uint8_t filter, const uint8_t* in, const uint8_t* prior, uint8_t* out, size_t n) {
  if (filter == 0 || (filter == 2 && !prior)) {
    std::memcpy(out, in, n);
    return true;
  }
  switch (filter) {
    case 1:  // Sub
      out[0] = in[0];
      for (size_t i = 1; i < n; ++i)
        out[i] = uint8_t(in[i] + out[i - 1]);
      return true;
    case 2:  // Up
      for (size_t i = 0; i < n; ++i)
        out[i] = uint8_t(in[i] + prior[i]);
      return true;
    case 3:  // Average
      for (size_t i = 0; i < n; ++i) {
        const uint32_t a = i ? out[i - 1] : 0, b = prior ? prior[i] : 0;
        out[i] = uint8_t(in[i] + ((a + b) >> 1));
      }
      return true;
    case 4:  // Paeth
      for (size_t i = 0; i < n; ++i) {
        const int32_t a = i ? out[i - 1] : 0, b = prior ? prior[i] : 0,
                      c = i && prior ? prior[i - 1] : 0;
        const int32_t p = a + b - c;
        const int32_t pa = p > a ? p - a : a - p, pb = p > b ? p - b : b - p,
                      pc = p > c ? p - c : c - p;
        out[i] = uint8_t(in[i] + (pa <= pb && pa <= pc ? a : pb <= pc ? b : c));
      }
      return true;
    default:
      return false;
  }
}

struct DecompressorDeleter {
  void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

// The direct way has its inflated rows whole in host memory; a picture of more than this
// (the largest surface's rows take 256 MB) goes to libpng, which inflates row by row.
constexpr size_t kMaxDirectRows = size_t(64) << 20;

// The direct way (see the top of the file). True when it has read the whole picture; false
// leaves the target and palette to libpng, which reads the file from the start.
bool DecodeDirect(const FileBytes& file, const PictureInfo& info, const PixelTarget& target,
                  PicturePalette& palette) {
  const uint8_t* d = file.data;
  const uint32_t size = file.size;
  uint32_t depth = 0, type = 0;
  const uint8_t* entries = nullptr;  // PLTE's data
  uint32_t entryCount = 0;
  const uint8_t* alpha = nullptr;  // tRNS's data
  uint32_t alphaLength = 0;
  const uint8_t* firstData = nullptr;  // the first IDAT's data
  uint32_t dataChunks = 0, dataBytes = 0;
  uint32_t at = 8;
  for (uint32_t index = 0; size - at >= 12; ++index) {
    const uint32_t length = Be32(d + at);
    if (length > size - at - 12) return false;
    const uint8_t* type4 = d + at + 4;
    const uint8_t* data = d + at + 8;
    const bool isData = std::memcmp(type4, "IDAT", 4) == 0;
    if (!isData && dataChunks > 0) break;  // what follows the rows is not read
    if (uint32_t(libdeflate_crc32(0, type4, length + 4)) != Be32(data + length)) return false;
    if (index == 0) {
      if (std::memcmp(type4, "IHDR", 4) != 0 || length != 13) return false;
      depth = data[8];
      type = data[9];
      if (Be32(data) != info.width || Be32(data + 4) != info.height || (type != 0 && type != 3) ||
          (depth != 1 && depth != 2 && depth != 4 && depth != 8) || data[10] != 0 ||
          data[11] != 0 || data[12] != 0)
        return false;
    } else if (isData) {
      if (type == 3 && !entries) return false;
      if (dataChunks++ == 0) firstData = data;
      dataBytes += length;
    } else if (std::memcmp(type4, "PLTE", 4) == 0) {
      if (type != 3 || entries || length % 3 != 0 || length == 0 || length / 3 > (1u << depth))
        return false;
      entries = data;
      entryCount = length / 3;
    } else if (std::memcmp(type4, "tRNS", 4) == 0) {
      if (alpha || length == 0 || (type == 3 && (!entries || length > entryCount)) ||
          (type == 0 && length != 2))
        return false;
      alpha = data;
      alphaLength = length;
    } else {
      return false;
    }
    at += 12 + length;
  }
  if (dataChunks == 0) return false;

  const size_t packedBytes = (size_t(info.width) * depth + 7) / 8;
  const size_t rowBytes = packedBytes + 1;
  const size_t rowsSize = rowBytes * info.height;
  if (rowsSize > kMaxDirectRows) return false;
  // The zlib stream: the one IDAT's data where it lies, or the IDATs' data joined.
  std::unique_ptr<uint8_t[]> joined;
  const uint8_t* stream = firstData;
  if (dataChunks > 1) {
    joined.reset(new (std::nothrow) uint8_t[dataBytes]);
    if (!joined) return false;
    size_t put = 0;
    for (const uint8_t* c = firstData - 8; put < dataBytes;) {
      const uint32_t length = Be32(c);
      std::memcpy(joined.get() + put, c + 8, length);
      put += length;
      c += 12 + length;
    }
    stream = joined.get();
  }
  std::unique_ptr<uint8_t[]> rows(new (std::nothrow) uint8_t[rowsSize]);
  std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> inflater(
      libdeflate_alloc_decompressor());
  if (!rows || !inflater) return false;
  // Exactly the rows' bytes, or libpng decides (it allows some data past them).
  if (libdeflate_zlib_decompress(inflater.get(), stream, dataBytes, rows.get(), rowsSize,
                                 nullptr) != LIBDEFLATE_SUCCESS)
    return false;

  // Rows of 8 bits unfilter into the surface itself (the row above is the prior); smaller
  // depths unfilter into two alternating rows and are then spread to one byte a pixel.
  std::unique_ptr<uint8_t[]> unpacked;
  if (depth < 8) {
    unpacked.reset(new (std::nothrow) uint8_t[2 * packedBytes]);
    if (!unpacked) return false;
  }
  const uint8_t* prior = nullptr;
  for (uint32_t y = 0; y < info.height; ++y) {
    const uint8_t* row = rows.get() + y * rowBytes;
    uint8_t* pixels = target.pixels + size_t(y) * target.pitch;
    uint8_t* out = depth == 8 ? pixels : unpacked.get() + (y & 1) * packedBytes;
    if (!Unfilter(row[0], row + 1, prior, out, packedBytes)) return false;
    prior = out;
    if (depth < 8) {
      const uint32_t perByte = 8 / depth, mask = (1u << depth) - 1;
      for (uint32_t x = 0; x < info.width; ++x)
        pixels[x] = uint8_t((out[x / perByte] >> (8 - depth * (x % perByte + 1))) & mask);
    }
  }

  palette = PicturePalette{};
  if (type == 3) {
    palette.count = uint16_t(entryCount);
    for (uint32_t i = 0; i < entryCount; ++i)
      for (int c = 0; c < 3; ++c)
        palette.colours[i][c] = entries[3 * i + c];
    for (uint32_t i = 0; i < alphaLength; ++i)
      if (alpha[i] == 0) {
        palette.transparent = int16_t(i);
        break;
      }
  } else {
    GreyPalette(depth, palette);
    if (alpha && ((uint32_t(alpha[0]) << 8) | alpha[1]) < palette.count)
      palette.transparent = int16_t((alpha[0] << 8) | alpha[1]);
  }
  return true;
}

// libpng's way, for every file.
PictureResult DecodeThroughLibpng(const FileBytes& file, const PictureInfo& info,
                                  const PixelTarget& target, PicturePalette& palette) {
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
    GreyPalette(uint32_t(depth), palette);
    if (greyKey && greyKey->gray < palette.count) palette.transparent = int16_t(greyKey->gray);
  }
  png_read_image(png, rows.data());
  png_destroy_read_struct(&png, &pngInfo, nullptr);
  return {};
}

}  // namespace

PictureResult DecodePng(const FileBytes& file, const PictureInfo& info, const PixelTarget& target,
                        PicturePalette& palette) {
  if (DecodeDirect(file, info, target, palette)) return {};
  return DecodeThroughLibpng(file, info, target, palette);
}

}  // namespace glyf::images

#endif  // GLYF_IMAGES_PNG
