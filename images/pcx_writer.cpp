// PCX writer: version 5, one 8-bit plane, rows padded to an even number of bytes (with 0),
// each row packed on its own with the library's PCX packer, then 0Ch and the 256-colour
// palette (entries past the palette's count as 0). The header's 16-colour palette holds the
// first 16 entries, for readers that look there. The layout is described in pcx_reader.cpp.
//
// The packer's count of written bytes is 16-bit and a row packs into at most two bytes per
// pixel, so rows are at most 32767 bytes: pictures up to 32766 pixels wide.
#include <cstring>

#include <glyf/images/engine/picture_codec.h>
#include <glyf/platform/runtime.h>
#include <glyf/screen/packers.h>

namespace glyf::images {

namespace {

constexpr uint32_t kMaxRowBytes = 32767;

// Frees its blocks however the writer ends.
struct Blocks {
  uint16_t row = 0, packed = 0;
  ~Blocks() {
    FreeLarge(row);
    FreeLarge(packed);
  }
};

}  // namespace

PictureResult EncodePcx(const PixelBlock& pixels, const PicturePalette& palette,
                        std::vector<uint8_t>& out) {
  const uint32_t w = pixels.width, h = pixels.height;
  const uint32_t line = w + (w & 1);
  if (line > kMaxRowBytes || h > 65535)
    return Failure(PictureError::TooLarge, "a PCX row holds at most " +
                                               std::to_string(kMaxRowBytes - 1) + " pixels, not " +
                                               std::to_string(w));
  Blocks blocks;
  AllocLarge(blocks.packed, int32_t(2 * line));
  if (line != w) AllocLarge(blocks.row, int32_t(line));
  if (blocks.packed == 0 || (line != w && blocks.row == 0))
    return Failure(PictureError::TooLarge, "no memory for a PCX row");
  if (blocks.row) FillLarge(LargePtr{0, blocks.row}, line, 0);

  out.clear();
  out.reserve(128 + size_t(w) * h / 2 + 769);
  out.resize(128, 0);
  uint8_t* head = out.data();
  head[0] = 0x0A, head[1] = 5, head[2] = 1, head[3] = 8;
  auto put16 = [&](uint32_t at, uint32_t v) {
    head[at] = uint8_t(v);
    head[at + 1] = uint8_t(v >> 8);
  };
  put16(8, w - 1);
  put16(10, h - 1);
  put16(12, 72);
  put16(14, 72);
  std::memcpy(head + 16, palette.colours, 48);
  head[65] = 1;
  put16(66, line);
  put16(68, 1);  // colour

  const uint8_t* packedBytes = nullptr;
  for (uint32_t y = 0; y < h; ++y) {
    LargePtr source{pixels.at.offset + y * w, pixels.at.selector};
    if (blocks.row) {
      MoveLarge(source, LargePtr{0, blocks.row}, w);
      source = LargePtr{0, blocks.row};
    }
    uint16_t packed = 0;
    PackPcxRuns(source, LargePtr{0, blocks.packed}, source.offset + line, packed);
    if (!packedBytes) packedBytes = ReadBytes(blocks.packed, 0, 2 * line);
    out.insert(out.end(), packedBytes, packedBytes + packed);
  }
  out.push_back(0x0C);
  const uint8_t* colours = &palette.colours[0][0];
  out.insert(out.end(), colours, colours + 768);
  return {};
}

}  // namespace glyf::images
