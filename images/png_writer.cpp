// PNG writer: 8-bit palette pictures with a PLTE of the palette's count (more when pixels
// use entries past it), and a tRNS that gives the transparent index (if any) alpha 0.
//
// The chunks are written here (IHDR, PLTE, tRNS, one IDAT, IEND, each with its CRC) and the
// rows deflated whole by libdeflate. Every row has filter 0 (none): the other filters
// predict from neighbouring bytes, which suits photographs, not palette indices. Level 7
// (lazy matching over a 32 KB window) makes files about the size zlib's level 6 makes of
// drawn pictures (within a few per cent either way) in half its time or less.
#if GLYF_IMAGES_PNG

#include <libdeflate.h>

#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include <glyf/images/engine/picture_codec.h>

namespace glyf::images {

namespace {

constexpr int kDeflateLevel = 7;

void PutBe32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v >> 24);
  p[1] = uint8_t(v >> 16);
  p[2] = uint8_t(v >> 8);
  p[3] = uint8_t(v);
}

// Appends a chunk's length and type and makes room for its data: the returned pointer is
// where the data goes; EndChunk then appends the CRC of type and data.
uint8_t* BeginChunk(std::vector<uint8_t>& out, const char* type, uint32_t length) {
  const size_t at = out.size();
  out.resize(at + 8 + length);
  PutBe32(&out[at], length);
  std::memcpy(&out[at + 4], type, 4);
  return &out[at + 8];
}

void EndChunk(std::vector<uint8_t>& out, uint32_t length) {
  const size_t typeAt = out.size() - length - 4;
  const uint32_t crc = uint32_t(libdeflate_crc32(0, &out[typeAt], length + 4));
  out.resize(out.size() + 4);
  PutBe32(&out[out.size() - 4], crc);
}

struct CompressorDeleter {
  void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

}  // namespace

PictureResult EncodePng(const PixelBlock& pixels, const PicturePalette& palette,
                        std::vector<uint8_t>& out) {
  out.clear();
  // A PNG's pixels must not pass its palette: one that does is given entries up to its
  // largest index (those past the palette's count are 0).
  uint8_t largest = 0;
  const size_t total = size_t(pixels.width) * pixels.height;
  for (size_t i = 0; i < total; ++i)
    largest = pixels.pixels[i] > largest ? pixels.pixels[i] : largest;
  int count = palette.count == 0 ? 256 : (palette.count > 256 ? 256 : palette.count);
  if (count <= largest) count = largest + 1;
  const int transparent = palette.transparent < count ? palette.transparent : -1;

  // The rows as deflate takes them: each one its filter byte (0) and its pixels.
  const size_t rowBytes = size_t(pixels.width) + 1;
  const size_t rawSize = rowBytes * pixels.height;
  std::unique_ptr<uint8_t[]> raw(new (std::nothrow) uint8_t[rawSize]);
  std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(
      libdeflate_alloc_compressor(kDeflateLevel));
  if (!raw || !compressor) return Failure(PictureError::TooLarge, "no memory for the PNG writer");
  for (uint32_t y = 0; y < pixels.height; ++y) {
    uint8_t* row = raw.get() + y * rowBytes;
    row[0] = 0;
    std::memcpy(row + 1, pixels.pixels + size_t(y) * pixels.width, pixels.width);
  }
  const size_t bound = libdeflate_zlib_compress_bound(compressor.get(), rawSize);
  if (bound > 0x7FFFFFFF) return Failure(PictureError::TooLarge, "more than 2 GB to write");
  out.reserve(8 + 25 + 12 + 3 * size_t(count) + 12 + 256 + 12 + bound + 12);

  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  out.insert(out.end(), kSignature, kSignature + 8);
  uint8_t* header = BeginChunk(out, "IHDR", 13);
  PutBe32(header, pixels.width);
  PutBe32(header + 4, pixels.height);
  header[8] = 8;   // bits per pixel
  header[9] = 3;   // palette colours
  header[10] = 0;  // deflate
  header[11] = 0;  // the five row filters
  header[12] = 0;  // not interlaced
  EndChunk(out, 13);
  uint8_t* entries = BeginChunk(out, "PLTE", uint32_t(3 * count));
  for (int i = 0; i < count; ++i)
    for (int c = 0; c < 3; ++c)
      entries[3 * i + c] = palette.colours[i][c];
  EndChunk(out, uint32_t(3 * count));
  if (transparent >= 0) {
    uint8_t* alpha = BeginChunk(out, "tRNS", uint32_t(transparent + 1));
    for (int i = 0; i <= transparent; ++i)
      alpha[i] = i == transparent ? 0 : 255;
    EndChunk(out, uint32_t(transparent + 1));
  }
  uint8_t* data = BeginChunk(out, "IDAT", uint32_t(bound));
  const size_t packed = libdeflate_zlib_compress(compressor.get(), raw.get(), rawSize, data, bound);
  if (packed == 0) return Failure(PictureError::WriteFailed, "PNG: the rows did not deflate");
  out.resize(out.size() - bound + packed);
  PutBe32(data - 8, uint32_t(packed));
  EndChunk(out, uint32_t(packed));
  BeginChunk(out, "IEND", 0);
  EndChunk(out, 0);
  return {};
}

}  // namespace glyf::images

#endif  // GLYF_IMAGES_PNG
