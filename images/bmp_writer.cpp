// BMP writer: an information header of 40 bytes, 8 bits per pixel, uncompressed, rows
// bottom-up and padded with 0 to a multiple of 4 bytes, and as many palette entries as the
// palette holds (its count is the header's colours used). The layout is described in
// bmp_reader.cpp.
#include <cstring>

#include <glyf/images/engine/picture_codec.h>

namespace glyf::images {

PictureResult EncodeBmp(const PixelBlock& pixels, const PicturePalette& palette,
                        std::vector<uint8_t>& out) {
  const uint32_t w = pixels.width, h = pixels.height;
  const uint32_t count = palette.count == 0 ? 256 : (palette.count > 256 ? 256 : palette.count);
  const uint32_t stride = (w + 3) & ~3u;
  const uint32_t dataOffset = 14 + 40 + 4 * count;
  const uint64_t fileSize = uint64_t(dataOffset) + uint64_t(stride) * h;
  if (fileSize > 0x7FFFFFFF) return Failure(PictureError::TooLarge, "a BMP of more than 2 GB");
  out.clear();
  out.reserve(size_t(fileSize));
  out.push_back('B');
  out.push_back('M');
  PutLe32(out, uint32_t(fileSize));
  PutLe32(out, 0);
  PutLe32(out, dataOffset);
  PutLe32(out, 40);
  PutLe32(out, w);
  PutLe32(out, h);
  PutLe16(out, 1);
  PutLe16(out, 8);
  PutLe32(out, 0);  // uncompressed
  PutLe32(out, stride * h);
  PutLe32(out, 2835);  // 72 dots per inch, in dots per metre
  PutLe32(out, 2835);
  PutLe32(out, count);
  PutLe32(out, 0);
  for (uint32_t i = 0; i < count; ++i) {
    out.push_back(palette.colours[i][2]);
    out.push_back(palette.colours[i][1]);
    out.push_back(palette.colours[i][0]);
    out.push_back(0);
  }
  const size_t start = out.size();
  out.resize(size_t(fileSize), 0);
  uint8_t* to = out.data() + start;
  for (uint32_t row = 0; row < h; ++row, to += stride)
    std::memcpy(to, pixels.pixels + size_t(h - 1 - row) * w, w);
  return {};
}

}  // namespace glyf::images
