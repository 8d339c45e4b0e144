// PCX reader: 256-colour pictures of one 8-bit plane.
//
// File layout, little-endian:
//   0    uint8   maker, 0Ah
//   1    uint8   version (5 for 256-colour pictures)
//   2    uint8   encoding, 1 = run-length
//   3    uint8   bits per pixel of one plane (8)
//   4    uint16  xmin, ymin, xmax, ymax: the picture is xmax - xmin + 1 wide
//   12   uint16  horizontal and vertical resolution
//   16   48      16-colour palette, red, green, blue (8-bit)
//   64   uint8   reserved
//   65   uint8   planes (1)
//   66   uint16  bytes per row of one plane, even, at least the width (padding at the end)
//   68   uint16  palette kind; 70: screen size; 74: 54 bytes of filler
//   128  rows of run-length bytes, each row packed on its own: a byte of C0h or more counts
//        (AND 3Fh) the repeats of the byte after it, any other byte is itself (a run that
//        some writer let pass the end of a row is read on into the next)
//   end - 769   0Ch, then 768 bytes: 256 entries of red, green, blue (8-bit)
// Without the 0Ch marker the header's 16 colours are the palette, or a grey ramp when the
// header holds none.
//
// Rows are unpacked with the library's PCX unpacker, whose count of consumed bytes is
// 16-bit: a row takes at most two bytes per pixel, so rows up to 32767 bytes are read.
#include <cstring>

#include <glyf/images/engine/picture_codec.h>
#include <glyf/platform/runtime.h>
#include <glyf/screen/packers.h>

namespace glyf::images {

namespace {

constexpr uint32_t kHeader = 128;
constexpr uint32_t kPaletteTail = 769;  // 0Ch and 768 bytes
constexpr uint32_t kMaxRowBytes = 32767;

struct PcxLayout {
  uint32_t bytesPerLine = 0;
  uint32_t dataEnd = 0;  // the run bytes are [128, dataEnd)
  bool tailPalette = false;
};

PictureResult Layout(const FileBytes& file, PictureInfo& info, PcxLayout& layout) {
  const uint8_t* h = file.data;
  if (file.size < kHeader) return Failure(PictureError::Truncated, "cut short in the PCX header");
  const uint32_t bits = h[3], planes = h[65];
  if (bits != 8 || planes != 1)
    return Failure(PictureError::Unsupported, "a PCX picture of " + std::to_string(planes) +
                                                  " plane(s) of " + std::to_string(bits) +
                                                  " bits (only one plane of 8 bits is read)");
  const uint32_t xmin = Le16(h + 4), ymin = Le16(h + 6), xmax = Le16(h + 8), ymax = Le16(h + 10);
  if (xmax < xmin || ymax < ymin)
    return Failure(PictureError::Damaged, "the PCX corners are reversed");
  info.format = PictureFormat::Pcx;
  info.width = xmax - xmin + 1;
  info.height = ymax - ymin + 1;
  info.bitsPerPixel = 8;
  if (PictureResult r = CheckSurfaceLimits(info); !r) return r;
  layout.bytesPerLine = Le16(h + 66);
  if (layout.bytesPerLine < info.width)
    return Failure(PictureError::Damaged, "PCX rows of " + std::to_string(layout.bytesPerLine) +
                                              " bytes are narrower than the picture's " +
                                              std::to_string(info.width) + " pixels");
  if (layout.bytesPerLine > kMaxRowBytes)
    return Failure(PictureError::TooLarge, "PCX rows of " + std::to_string(layout.bytesPerLine) +
                                               " bytes (at most " + std::to_string(kMaxRowBytes) +
                                               " are read)");
  layout.tailPalette = h[1] >= 5 && file.size >= kHeader + kPaletteTail &&
                       file.data[file.size - kPaletteTail] == 0x0C;
  layout.dataEnd = layout.tailPalette ? file.size - kPaletteTail : file.size;
  info.paletteCount = layout.tailPalette ? 256 : 16;
  bool headerColours = false;
  for (uint32_t i = 16; i < 64; ++i)
    headerColours = headerColours || h[i] != 0;
  if (!layout.tailPalette && !headerColours) info.paletteCount = 256;
  info.detail = layout.tailPalette ? "256-colour palette"
                : headerColours    ? "no 256-colour palette: the header's 16 colours"
                                   : "no palette: grey";
  if (layout.bytesPerLine > info.width)
    info.detail += ", rows padded to " + std::to_string(layout.bytesPerLine) + " bytes";
  // Every two bytes of runs give at most 63 pixels.
  const uint64_t runBytes = layout.dataEnd - kHeader;
  if (uint64_t(layout.bytesPerLine) * info.height > runBytes * 63 / 2 + 63)
    return Failure(PictureError::Truncated, "cut short: " + std::to_string(runBytes) +
                                                " bytes of runs cannot hold " +
                                                SizeText(info.width, info.height) + " pixels");
  return {};
}

// The pixels that the run bytes [from, to) stand for.
uint64_t PixelsOfRuns(const uint8_t* data, uint32_t from, uint32_t to) {
  uint64_t pixels = 0;
  for (uint32_t j = from; j < to; ++j) {
    if (data[j] >= 0xC0) {
      if (j + 1 == to) break;  // a count without its value stands for nothing
      pixels += data[j] & 0x3F;
      ++j;
    } else {
      ++pixels;
    }
  }
  return pixels;
}

}  // namespace

PictureResult ProbePcx(const FileBytes& file, PictureInfo& info) {
  PcxLayout layout;
  return Layout(file, info, layout);
}

PictureResult DecodePcx(const FileBytes& file, const PictureInfo& info, const PixelTarget& target,
                        PicturePalette& palette) {
  PictureInfo check;
  PcxLayout layout;
  if (PictureResult r = Layout(file, check, layout); !r) return r;
  const uint32_t w = info.width, line = layout.bytesPerLine;
  Screen& surface = *target.surface;

  // Padded rows are unpacked whole into a row block of their own, then cut to the width.
  uint16_t rowBlock = 0;
  if (line > w) {
    AllocLarge(rowBlock, int32_t(line));
    if (rowBlock == 0) return Failure(PictureError::TooLarge, "no memory for a PCX row");
  }
  PictureResult result;
  uint32_t at = kHeader;
  // Some writers let a run pass the end of a row: what it has left over starts the next.
  uint32_t carry = 0;
  uint8_t carryValue = 0;
  for (uint32_t y = 0; y < info.height; ++y) {
    const LargePtr row{surface.PixelOffset(0, uint16_t(y)), surface.selector};
    const LargePtr dest = rowBlock ? LargePtr{0, rowBlock} : row;
    const uint32_t carried = carry < line ? carry : line;
    if (carried) FillLarge(dest, carried, carryValue);
    carry -= carried;
    if (carried < line) {
      if (at >= layout.dataEnd) {
        result = Failure(PictureError::Truncated, "cut short at row " + std::to_string(y) + " of " +
                                                      std::to_string(info.height));
        break;
      }
      uint16_t consumed = 0;
      UnpackPcxRuns(LargePtr{file.block.offset + at, file.block.selector},
                    LargePtr{dest.offset + carried, dest.selector}, dest.offset + line, consumed);
      const uint32_t next = at + consumed;
      const uint64_t pixels = next <= layout.dataEnd ? PixelsOfRuns(file.data, at, next) : 0;
      if (next > layout.dataEnd || pixels < line - carried) {
        result = Failure(PictureError::Truncated, "cut short in row " + std::to_string(y) + " of " +
                                                      std::to_string(info.height));
        break;
      }
      if (pixels > line - carried) {  // only a run can pass the end: its value is the last byte
        carry = uint32_t(pixels - (line - carried));
        carryValue = file.data[next - 1];
      }
      at = next;
    }
    if (rowBlock) MoveLarge(LargePtr{0, rowBlock}, row, w);
  }
  FreeLarge(rowBlock);
  if (!result) return result;

  palette = PicturePalette{};
  palette.count = uint16_t(info.paletteCount);
  if (layout.tailPalette) {
    std::memcpy(palette.colours, file.data + file.size - 768, 768);
  } else if (info.paletteCount == 16) {
    std::memcpy(palette.colours, file.data + 16, 48);
  } else {
    for (int i = 0; i < 256; ++i)
      palette.colours[i][0] = palette.colours[i][1] = palette.colours[i][2] = uint8_t(i);
  }
  return {};
}

}  // namespace glyf::images
