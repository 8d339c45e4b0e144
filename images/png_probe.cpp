// PNG header: what the loader checks before it gives a PNG a surface. The chunks are read
// here without libpng, so that a build without it can still tell what a PNG file is.
//
// File layout: the 8-byte signature 89h "PNG" 0Dh 0Ah 1Ah 0Ah, then chunks of a big-endian
// uint32 data length, a 4-letter type, the data and a CRC. IHDR comes first: uint32 width,
// uint32 height, bit depth, colour type (0 grey, 2 RGB, 3 palette, 4 grey and alpha,
// 6 RGB and alpha), compression, filter, interlace (1 = Adam7). PLTE holds the palette's
// entries (red, green, blue); IDAT the deflated rows, each one filter byte and the
// packed pixels.
#include <cstring>

#include <glyf/images/engine/picture_codec.h>

namespace glyf::images {

namespace {

uint32_t Be32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// Deflate turns one byte into at most 1032 (runs of 258 bytes in two bits each).
constexpr uint64_t kMaxInflate = 1032;

}  // namespace

PictureResult ProbePng(const FileBytes& file, PictureInfo& info) {
  const uint8_t* d = file.data;
  if (file.size < 8 + 8 + 13 || Be32(d + 8) != 13 || std::memcmp(d + 12, "IHDR", 4) != 0)
    return Failure(file.size < 33 ? PictureError::Truncated : PictureError::Damaged,
                   file.size < 33 ? "cut short in the PNG header" : "a PNG without IHDR first");
  const uint32_t w = Be32(d + 16), h = Be32(d + 20);
  const uint32_t depth = d[24], type = d[25], interlace = d[28];
  const std::string bits = std::to_string(depth) + " bits";
  switch (type) {
    case 2:
      return Failure(PictureError::Unsupported,
                     "a truecolour picture (RGB, " + bits + " per channel): map it onto a palette");
    case 6:
      return Failure(PictureError::Unsupported, "a truecolour picture with alpha (RGBA, " + bits +
                                                    " per channel): map it onto a palette");
    case 4:
      return Failure(PictureError::Unsupported,
                     "a grey picture with alpha (" + bits + " per channel)");
    case 0:
    case 3:
      break;
    default:
      return Failure(PictureError::Damaged, "a PNG of colour type " + std::to_string(type));
  }
  if (depth == 16) return Failure(PictureError::Unsupported, "a 16-bit grey picture");
  if (depth != 1 && depth != 2 && depth != 4 && depth != 8)
    return Failure(PictureError::Damaged, "a PNG of bit depth " + std::to_string(depth));
  if (w == 0 || h == 0)
    return Failure(PictureError::Damaged, "a PNG of " + SizeText(w, h) + " pixels");
  info.format = PictureFormat::Png;
  info.width = w;
  info.height = h;
  info.bitsPerPixel = uint8_t(depth);
  info.paletteCount = type == 0 ? uint16_t(1u << depth) : 0;
  info.detail = std::string(type == 0 ? "grey" : "palette") + (interlace ? ", interlaced" : "");
  // The palette's size, from the chunks before the first IDAT.
  for (uint32_t at = 8; type == 3 && file.size - at >= 12;) {
    const uint32_t length = Be32(d + at);
    if (std::memcmp(d + at + 4, "PLTE", 4) == 0) {
      info.paletteCount = uint16_t(length / 3 > 256 ? 256 : length / 3);
      break;
    }
    if (std::memcmp(d + at + 4, "IDAT", 4) == 0 || length > file.size - at - 12) break;
    at += 12 + length;
  }
  if (type == 3 && info.paletteCount == 0)
    return Failure(PictureError::Damaged, "a palette PNG without a palette (PLTE)");
  if (PictureResult r = CheckSurfaceLimits(info); !r) return r;
  const uint64_t rowBytes = (uint64_t(w) * depth + 7) / 8 + 1;
  if (rowBytes * h > uint64_t(file.size) * kMaxInflate)
    return Failure(PictureError::Truncated, "cut short: " + std::to_string(file.size) +
                                                " bytes cannot hold " + SizeText(w, h) + " pixels");
  return {};
}

}  // namespace glyf::images
