// BMP reader: palette pictures of 1, 4 and 8 bits, plain or RLE8, read as indices.
//
// File layout, little-endian:
//   0    "BM", uint32 file size, 4 reserved bytes, uint32 offset of the pixel data
//   14   information header: uint32 its size (40; 52, 56, 108 and 124 for the later ones,
//        which add masks, colour space and profile fields after the first 40 bytes),
//        int32 width, int32 height (negative: rows top-down, else bottom-up), uint16
//        planes (1), uint16 bits per pixel, uint32 compression (0 none, 1 RLE8), uint32
//        image size, int32 x and y resolution, uint32 colours used (0: 2^bits), uint32
//        colours important
//   14 + header size   the palette: one entry of blue, green, red, 0 per colour
//   data offset        rows, each padded to a multiple of 4 bytes; 1- and 4-bit pixels
//                      are packed with the leftmost pixel in the high bits
// RLE8 data is a stream of pairs: (n > 0, v) repeats v n times; (0, 0) ends the row,
// (0, 1) ends the picture, (0, 2, dx, dy) moves right dx and up dy rows, (0, n >= 3) is
// followed by n literal pixels, padded to an even count of bytes. Pixels it never writes
// are 0.
#include <cstring>

#include <glyf/images/engine/picture_codec.h>

namespace glyf::images {

namespace {

constexpr uint32_t kFileHeader = 14;
constexpr uint32_t kRle8 = 1;

struct BmpLayout {
  uint32_t dataOffset = 0;
  uint32_t paletteAt = 0;
  uint32_t compression = 0;
  bool topDown = false;
};

bool KnownHeaderSize(uint32_t size) {
  return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

PictureResult Layout(const FileBytes& file, PictureInfo& info, BmpLayout& layout) {
  const uint8_t* d = file.data;
  if (file.size < kFileHeader + 4)
    return Failure(PictureError::Truncated, "cut short in the BMP header");
  const uint32_t headerSize = Le32(d + 14);
  if (headerSize == 12 || headerSize == 64)
    return Failure(PictureError::Unsupported,
                   "an OS/2 bitmap (header of " + std::to_string(headerSize) + " bytes)");
  if (!KnownHeaderSize(headerSize))
    return Failure(PictureError::Damaged,
                   "a BMP information header of " + std::to_string(headerSize) + " bytes");
  if (file.size < kFileHeader + headerSize)
    return Failure(PictureError::Truncated, "cut short in the BMP header");
  const int32_t width = int32_t(Le32(d + 18)), height = int32_t(Le32(d + 22));
  const uint32_t planes = Le16(d + 26), bits = Le16(d + 28);
  layout.compression = Le32(d + 30);
  uint32_t used = Le32(d + 46);
  layout.dataOffset = Le32(d + 10);
  layout.paletteAt = kFileHeader + headerSize;
  if (planes != 1)
    return Failure(PictureError::Damaged, "a BMP of " + std::to_string(planes) + " planes");
  if (bits == 16 || bits == 24 || bits == 32)
    return Failure(PictureError::Unsupported,
                   "a truecolour picture (" + std::to_string(bits) + " bits per pixel)");
  if (bits != 1 && bits != 4 && bits != 8)
    return Failure(PictureError::Damaged, "a BMP of " + std::to_string(bits) + " bits per pixel");
  const bool rle8 = layout.compression == kRle8 && bits == 8;
  if (layout.compression == 2) return Failure(PictureError::Unsupported, "RLE4 compression");
  if (layout.compression != 0 && !rle8)
    return Failure(PictureError::Unsupported,
                   "BMP compression " + std::to_string(layout.compression));
  if (width <= 0 || height == 0 || height == INT32_MIN)
    return Failure(PictureError::Damaged, "a BMP of " + std::to_string(width) + " x " +
                                              std::to_string(height) + " pixels");
  layout.topDown = height < 0;
  if (layout.topDown && rle8)
    return Failure(PictureError::Damaged, "a top-down BMP cannot be RLE8");
  info.format = PictureFormat::Bmp;
  info.width = uint32_t(width);
  info.height = uint32_t(height < 0 ? -int64_t(height) : height);
  info.bitsPerPixel = uint8_t(bits);
  if (PictureResult r = CheckSurfaceLimits(info); !r) return r;
  if (used == 0) used = 1u << bits;
  if (used > 256)
    return Failure(PictureError::Damaged, "a palette of " + std::to_string(used) + " colours");
  info.paletteCount = uint16_t(used);
  if (layout.dataOffset > file.size)
    return Failure(PictureError::Truncated, "cut short before the pixel data");
  if (uint64_t(layout.paletteAt) + 4 * used > layout.dataOffset)
    return Failure(PictureError::Damaged,
                   "the palette of " + std::to_string(used) + " colours overlaps the pixel data");
  info.detail = std::string(rle8 ? "RLE8" : "uncompressed") +
                (layout.topDown ? ", top-down" : ", bottom-up") + ", header of " +
                std::to_string(headerSize) + " bytes";
  const uint64_t dataBytes = file.size - layout.dataOffset;
  if (rle8) {
    // A pair gives at most 255 pixels; moves and row ends are refused beyond that too.
    if (uint64_t(info.width) * info.height > dataBytes * 128 + 255)
      return Failure(PictureError::TooLarge, "RLE8 data of " + std::to_string(dataBytes) +
                                                 " bytes for " + SizeText(info.width, info.height) +
                                                 " pixels (more than the runs can hold)");
  } else {
    const uint64_t stride = ((uint64_t(info.width) * bits + 31) / 32) * 4;
    if (stride * info.height > dataBytes)
      return Failure(PictureError::Truncated, "cut short: " + std::to_string(dataBytes / stride) +
                                                  " of " + std::to_string(info.height) + " rows");
  }
  return {};
}

void ReadPalette(const FileBytes& file, const PictureInfo& info, const BmpLayout& layout,
                 PicturePalette& palette) {
  palette = PicturePalette{};
  palette.count = info.paletteCount;
  const uint8_t* p = file.data + layout.paletteAt;
  for (uint32_t i = 0; i < info.paletteCount; ++i, p += 4) {
    palette.colours[i][0] = p[2];
    palette.colours[i][1] = p[1];
    palette.colours[i][2] = p[0];
  }
}

void DecodeRows(const FileBytes& file, const PictureInfo& info, const BmpLayout& layout,
                const PixelTarget& target) {
  const uint32_t w = info.width, bits = info.bitsPerPixel;
  const uint32_t stride = ((w * bits + 31) / 32) * 4;
  for (uint32_t row = 0; row < info.height; ++row) {
    const uint8_t* from = file.data + layout.dataOffset + size_t(row) * stride;
    const uint32_t y = layout.topDown ? row : info.height - 1 - row;
    uint8_t* to = target.pixels + size_t(y) * target.pitch;
    if (bits == 8) {
      std::memcpy(to, from, w);
    } else if (bits == 4) {
      for (uint32_t x = 0; x < w; ++x)
        to[x] = uint8_t((x & 1) ? from[x >> 1] & 0x0F : from[x >> 1] >> 4);
    } else {
      for (uint32_t x = 0; x < w; ++x)
        to[x] = uint8_t((from[x >> 3] >> (7 - (x & 7))) & 1);
    }
  }
}

PictureResult DecodeRle8(const FileBytes& file, const PictureInfo& info, const BmpLayout& layout,
                         const PixelTarget& target) {
  const uint8_t* d = file.data;
  const uint32_t end = file.size;
  const uint32_t w = info.width, h = info.height;
  uint32_t at = layout.dataOffset;
  uint32_t x = 0, row = 0;  // row counts from the bottom
  auto put = [&](uint8_t value) {
    if (x < w && row < h) target.pixels[size_t(h - 1 - row) * target.pitch + x] = value;
    ++x;
  };
  while (row < h) {
    if (end - at < 2)
      return Failure(PictureError::Truncated,
                     "RLE8 data cut short at row " + std::to_string(row) + " from the bottom");
    const uint8_t n = d[at], v = d[at + 1];
    at += 2;
    if (n > 0) {
      for (uint32_t i = 0; i < n; ++i)
        put(v);
    } else if (v == 0) {
      x = 0;
      ++row;
    } else if (v == 1) {
      return {};
    } else if (v == 2) {
      if (end - at < 2) return Failure(PictureError::Truncated, "RLE8 data cut short in a move");
      x += d[at];
      row += d[at + 1];
      at += 2;
    } else {
      const uint32_t padded = v + (v & 1);
      if (end - at < v)
        return Failure(PictureError::Truncated, "RLE8 data cut short in literal pixels");
      for (uint32_t i = 0; i < v; ++i)
        put(d[at + i]);
      at += end - at < padded ? v : padded;
    }
  }
  return {};
}

}  // namespace

PictureResult ProbeBmp(const FileBytes& file, PictureInfo& info) {
  BmpLayout layout;
  return Layout(file, info, layout);
}

PictureResult DecodeBmp(const FileBytes& file, const PictureInfo& info, const PixelTarget& target,
                        PicturePalette& palette) {
  PictureInfo check;
  BmpLayout layout;
  if (PictureResult r = Layout(file, check, layout); !r) return r;
  if (layout.compression == kRle8) {
    if (PictureResult r = DecodeRle8(file, info, layout, target); !r) return r;
  } else {
    DecodeRows(file, info, layout, target);
  }
  ReadPalette(file, info, layout, palette);
  return {};
}

}  // namespace glyf::images
