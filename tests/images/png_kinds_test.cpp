// PNG files of every kind the reader takes, written by libpng with each row filter, in many
// IDAT chunks and interlaced, must read as the indices written; and files built chunk by
// chunk, valid but unusual or damaged in one place, must load or fail as libpng judges them
// (the reader's direct way must not accept what libpng refuses, nor read it otherwise).
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include <glyf/images/picture.h>
#include "images/picture_support.h"
#include "support/machine_test.h"

namespace glyf::test {
namespace {

// Neither side is a multiple of 8, so packed rows end inside a byte: 61 pixels take 30.5 bytes at
// 4 bits and 7.625 at 1 bit. Interlaced passes likewise end in partial 8 x 8 blocks.
constexpr uint32_t kWidth = 61, kHeight = 23;

// The test picture's index at (x, y) for a picture of depth bits: runs, steps and a scatter
// of values, so every filter predicts something different.
uint8_t IndexAt(uint32_t x, uint32_t y, int depth) {
  // The products wrap modulo 2^32, which unsigned arithmetic defines, so writer and checker
  // compute the same value on every call.
  uint32_t v = x * 2654435761u ^ (y + 1) * 40503u;
  v = (v ^ (v >> 15)) * 2246822519u;
  // The first ten columns repeat the row number, giving a run along the row and a step of one
  // downwards. Further right the shift runs from 24 to 27, so column 15 keeps only five bits (0 to
  // 31) while column 16 keeps eight.
  v = x < 10 ? y : v >> (24 + (x & 7) / 2);
  // The mask keeps the value inside the depth: row 22 of the run area is 22 at 8 bits but 22 & 3 =
  // 2 at 2 bits.
  return uint8_t(v & ((1u << depth) - 1));
}

struct LibpngKind {
  const char* name;
  int type;          // PNG_COLOR_TYPE_PALETTE or PNG_COLOR_TYPE_GRAY
  int depth;         // 1, 2, 4 or 8
  int filters;       // PNG_FILTER_* (libpng chooses among several per row)
  bool interlace;    // Adam7
  int transparent;   // the index with alpha 0, or the grey tRNS value; -1 for none
  size_t idatBytes;  // libpng's compression buffer: the IDAT chunks' size
};

// Writes a picture of the kind with libpng into bytes.
std::vector<uint8_t> WriteWithLibpng(const LibpngKind& kind) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // With no error handlers given, libpng reports a fatal error by jumping back here. The kind is
  // then marked as failed and the caller gets empty bytes.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    ADD_FAILURE() << "libpng could not write " << kind.name;
    return {};
  }
  // A lambda without captures is what converts to libpng's C callback, so the output vector
  // travels as the I/O pointer instead. It has to stay alive until the last write call.
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, size_t n) {
        auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
        bytes->insert(bytes->end(), data, data + n);
      },
      nullptr);
  png_set_IHDR(png, info, kWidth, kHeight, kind.depth, kind.type,
               kind.interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, kind.filters);
  // libpng emits an IDAT whenever this buffer fills. An 8-bit picture has 23 rows of a filter byte
  // and 61 indices, 1426 bytes, so it fits one chunk at 8192 and is spread over many at 16.
  png_set_compression_buffer_size(png, kind.idatBytes);
  const int entries = 1 << kind.depth;
  png_color palette[256];
  png_byte alpha[256];
  for (int i = 0; i < entries; ++i) {
    // Entry 1 becomes red 3 and green 254, the values the reading test looks for; it exists even
    // in a 1-bit palette. Larger indices wrap in red: 100 * 3 = 300 is stored as 44.
    palette[i] = png_color{png_byte(i * 3), png_byte(255 - i), png_byte(i ^ 0x5A)};
    alpha[i] = i == kind.transparent ? 0 : 255;
  }
  if (kind.type == PNG_COLOR_TYPE_PALETTE) {
    png_set_PLTE(png, info, palette, entries);
    // The alpha table stops at the transparent index, since PNG takes the entries after it as
    // opaque: index 3 writes 255, 255, 255, 0.
    if (kind.transparent >= 0) png_set_tRNS(png, info, alpha, kind.transparent + 1, nullptr);
  } else if (kind.transparent >= 0) {
    // A grey picture has no alpha table; its tRNS holds one sample value, which here equals the
    // index.
    png_color_16 grey{};
    grey.gray = png_uint_16(kind.transparent);
    png_set_tRNS(png, info, nullptr, 0, &grey);
  }
  png_write_info(png, info);
  // The rows below hold one index per byte. Packing makes libpng squeeze them to the file's depth;
  // without it those bytes would be taken as already packed pixels.
  if (kind.depth < 8) png_set_packing(png);
  std::vector<uint8_t> pixels(kWidth * kHeight);
  std::vector<png_bytep> rows(kHeight);
  for (uint32_t y = 0; y < kHeight; ++y) {
    for (uint32_t x = 0; x < kWidth; ++x)
      pixels[y * kWidth + x] = IndexAt(x, y, kind.depth);
    rows[y] = &pixels[y * kWidth];
  }
  // Writing the whole image lets libpng make all Adam7 passes itself. It goes through the rows
  // once per pass, so pixels must not be resized once rows points into it.
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

class PngKinds : public MachineTest {
 protected:
  // Each call overwrites the same file, so a test can load many pictures in turn but only the
  // latest remains on disk.
  PictureResult Load(const std::vector<uint8_t>& bytes, Screen& surface, PicturePalette& palette) {
    const std::string file = folder_.Path("kind.png");
    WriteFileBytes(file, bytes);
    return LoadPicture(file, surface, palette);
  }
  PictureFolder folder_;
};

TEST_F(PngKinds, EveryDepthFilterAndInterlaceReadsAsWritten) {
  const int kPalette = PNG_COLOR_TYPE_PALETTE, kGrey = PNG_COLOR_TYPE_GRAY;
  const LibpngKind kinds[] = {
      {"palette 8 none", kPalette, 8, PNG_FILTER_NONE, false, -1, 8192},
      {"palette 8 sub", kPalette, 8, PNG_FILTER_SUB, false, 3, 8192},
      {"palette 8 up", kPalette, 8, PNG_FILTER_UP, false, -1, 8192},
      {"palette 8 average", kPalette, 8, PNG_FILTER_AVG, false, 200, 8192},
      {"palette 8 paeth", kPalette, 8, PNG_FILTER_PAETH, false, -1, 8192},
      {"palette 8 every filter", kPalette, 8, PNG_ALL_FILTERS, false, 0, 8192},
      {"palette 8 in IDATs of 16 bytes", kPalette, 8, PNG_ALL_FILTERS, false, -1, 16},
      {"palette 8 interlaced", kPalette, 8, PNG_ALL_FILTERS, true, 5, 8192},
      {"palette 4 paeth", kPalette, 4, PNG_FILTER_PAETH, false, 9, 8192},
      {"palette 4 interlaced", kPalette, 4, PNG_ALL_FILTERS, true, -1, 8192},
      {"palette 2 average", kPalette, 2, PNG_FILTER_AVG, false, 1, 8192},
      {"palette 1 every filter", kPalette, 1, PNG_ALL_FILTERS, false, -1, 8192},
      {"palette 1 interlaced", kPalette, 1, PNG_FILTER_SUB, true, 1, 8192},
      {"grey 8 every filter", kGrey, 8, PNG_ALL_FILTERS, false, 77, 8192},
      {"grey 4 up", kGrey, 4, PNG_FILTER_UP, false, 15, 8192},
      {"grey 2 sub", kGrey, 2, PNG_FILTER_SUB, false, -1, 8192},
      {"grey 1 paeth in IDATs of 8 bytes", kGrey, 1, PNG_FILTER_PAETH, false, 0, 8},
      {"grey 2 interlaced", kGrey, 2, PNG_ALL_FILTERS, true, 2, 8192},
  };
  for (const LibpngKind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    const std::vector<uint8_t> bytes = WriteWithLibpng(kind);
    Screen surface;
    PicturePalette palette;
    PictureResult r = Load(bytes, surface, palette);
    ASSERT_TRUE(r) << r.reason;
    ASSERT_EQ(surface.width, kWidth);
    ASSERT_EQ(surface.height, kHeight);
    // The count follows from the depth for grey pictures as well: 2-bit grey must give 4 entries
    // although the file has no PLTE.
    EXPECT_EQ(palette.count, 1u << kind.depth);
    EXPECT_EQ(palette.transparent, kind.transparent);
    if (kind.type == kPalette) {
      EXPECT_EQ(palette.colours[1][0], 3);
      EXPECT_EQ(palette.colours[1][1], 254);
    } else {
      // Grey levels must be spread over the full range whatever the depth, so the last entry is
      // 255 for index 1 at 1 bit just as for index 255 at 8 bits.
      EXPECT_EQ(palette.colours[palette.count - 1][0], 255);
    }
    // Mismatches are counted first, so a broken filter gives one failure with a number instead of
    // up to 1403 separate ones.
    int wrong = 0;
    for (uint32_t y = 0; y < kHeight; ++y)
      for (uint32_t x = 0; x < kWidth; ++x)
        wrong += surface.GetPixel(int16_t(x), int16_t(y)) != IndexAt(x, y, kind.depth);
    EXPECT_EQ(wrong, 0);
    surface.Destroy();
  }
}

// PNG bytes put together chunk by chunk, each chunk's CRC computed unless it is to be wrong.
class ChunkBuilder {
 public:
  ChunkBuilder() { bytes_ = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}; }
  // Chunks land in the file in call order, and returning the builder lets calls be chained.
  // Nothing checks that order, which is what lets the tests build invalid files.
  ChunkBuilder& Chunk(const char* type, const std::vector<uint8_t>& data, bool badCrc = false) {
    Put32(uint32_t(data.size()));
    const size_t typeAt = bytes_.size();
    bytes_.insert(bytes_.end(), type, type + 4);
    bytes_.insert(bytes_.end(), data.begin(), data.end());
    // The length field counts the data alone, but the CRC also covers the type: two data bytes
    // give length 2 and a CRC over 6 bytes. Flipping one bit of it guarantees a mismatch.
    uint32_t crc = uint32_t(crc32(0, &bytes_[typeAt], uInt(data.size() + 4)));
    Put32(badCrc ? crc ^ 1 : crc);
    return *this;
  }
  ChunkBuilder& Header(uint32_t w, uint32_t h, uint8_t depth, uint8_t type) {
    std::vector<uint8_t> d;
    for (uint32_t v : {w, h})
      for (int s = 24; s >= 0; s -= 8)
        d.push_back(uint8_t(v >> s));
    // After depth and colour type come the compression, filter and interlace methods; all zero
    // means deflate, the five standard filters and no interlacing.
    d.insert(d.end(), {depth, type, 0, 0, 0});
    return Chunk("IHDR", d);
  }
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  // PNG stores its numbers with the highest byte first, so 4 is written as 0, 0, 0, 4 whatever the
  // machine's own byte order.
  void Put32(uint32_t v) {
    for (int s = 24; s >= 0; s -= 8)
      bytes_.push_back(uint8_t(v >> s));
  }
  std::vector<uint8_t> bytes_;
};

std::vector<uint8_t> Deflated(const std::vector<uint8_t>& raw) {
  // size goes in as the capacity, large enough for any input of this length, and comes back as the
  // length used. Without the resize the IDAT would carry stray bytes after the stream.
  uLongf size = compressBound(uLong(raw.size()));
  std::vector<uint8_t> out(size);
  compress2(out.data(), &size, raw.data(), uLong(raw.size()), 6);
  out.resize(size);
  return out;
}

TEST_F(PngKinds, UnusualAndDamagedFilesLoadOrFailAsLibpngJudges) {
  // A 4 x 3 palette picture of 8 bits: filter bytes and rows.
  std::vector<uint8_t> rows;
  // Row 1 stores only differences of 1, so it decodes to 1 2 3 4 from the 0 1 2 3 above it; a
  // reader that skipped the filter would return four ones.
  for (uint8_t y = 0; y < 3; ++y) {
    rows.push_back(y == 1 ? 2 : 0);  // row 1 filtered Up (+1 on the row above)
    for (uint8_t x = 0; x < 4; ++x)
      rows.push_back(y == 1 ? 1 : uint8_t(x + 4 * y));
  }
  const std::vector<uint8_t> want = {0, 1, 2, 3, 1, 2, 3, 4, 8, 9, 10, 11};
  const std::vector<uint8_t> palette(3 * 16, 7), alpha = {255, 0};
  const std::vector<uint8_t> data = Deflated(rows);
  std::vector<uint8_t> badFilter = rows;
  // Each row takes 5 bytes, so offset 5 is row 1's filter byte, and 5 is just past the valid types
  // 0 to 4. The same row size explains the five bytes added or dropped below.
  badFilter[5] = 5;
  std::vector<uint8_t> moreRows = rows;
  moreRows.insert(moreRows.end(), {0, 1, 2, 3, 4});
  const std::vector<uint8_t> fewerRows(rows.begin(), rows.end() - 5);
  const std::vector<uint8_t> firstPart(data.begin(), data.begin() + 4),
      rest(data.begin() + 4, data.end());
  // Header returns a reference to a temporary builder; the lambda's plain auto return type turns
  // it into a copy, so each case starts from its own valid builder.
  auto start = [&] { return ChunkBuilder().Header(4, 3, 8, 3); };

  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool loads;
    int transparent;  // when it loads
  };
  // Several cases expected to load have no IEND, so complete rows must be enough. The case of a
  // letter matters too: the small first letter of teSt marks a chunk that may be skipped, the
  // capital in QQQQ one that must be understood.
  const Case cases[] = {
      {"plain", start().Chunk("PLTE", palette).Chunk("IDAT", data).Chunk("IEND", {}).bytes(), true,
       -1},
      {"tRNS", start().Chunk("PLTE", palette).Chunk("tRNS", alpha).Chunk("IDAT", data).bytes(),
       true, 1},
      {"tRNS with a wrong CRC is left out",
       start().Chunk("PLTE", palette).Chunk("tRNS", alpha, true).Chunk("IDAT", data).bytes(), true,
       -1},
      {"an ancillary chunk before the rows",
       start().Chunk("PLTE", palette).Chunk("teSt", {1, 2}).Chunk("IDAT", data).bytes(), true, -1},
      {"the stream split over two IDATs",
       start().Chunk("PLTE", palette).Chunk("IDAT", firstPart).Chunk("IDAT", rest).bytes(), true,
       -1},
      {"more data than rows",
       start().Chunk("PLTE", palette).Chunk("IDAT", Deflated(moreRows)).bytes(), true, -1},
      {"PLTE with a wrong CRC", start().Chunk("PLTE", palette, true).Chunk("IDAT", data).bytes(),
       false, -1},
      {"IDAT with a wrong CRC",
       start().Chunk("PLTE", palette).Chunk("IDAT", data, true).Chunk("IEND", {}).bytes(), false,
       -1},
      {"the second IDAT with a wrong CRC",
       start().Chunk("PLTE", palette).Chunk("IDAT", firstPart).Chunk("IDAT", rest, true).bytes(),
       false, -1},
      {"a filter type past the five",
       start().Chunk("PLTE", palette).Chunk("IDAT", Deflated(badFilter)).Chunk("IEND", {}).bytes(),
       false, -1},
      {"fewer rows than the header's",
       start().Chunk("PLTE", palette).Chunk("IDAT", Deflated(fewerRows)).Chunk("IEND", {}).bytes(),
       false, -1},
      {"an unknown critical chunk",
       start().Chunk("PLTE", palette).Chunk("QQQQ", {1}).Chunk("IDAT", data).bytes(), false, -1},
      {"a second PLTE",
       start().Chunk("PLTE", palette).Chunk("PLTE", palette).Chunk("IDAT", data).bytes(), false,
       -1},
      {"data that is no deflate stream",
       start().Chunk("PLTE", palette).Chunk("IDAT", {0x78, 0x9C, 0xFF, 0xFF, 0xFF}).bytes(), false,
       -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Screen surface;
    PicturePalette read;
    PictureResult r = Load(c.bytes, surface, read);
    EXPECT_EQ(bool(r), c.loads) << r.reason;
    if (r) {
      // The count comes from the 48 bytes of PLTE, three per entry, and not from the depth, which
      // would allow 256.
      EXPECT_EQ(read.count, 16u);
      EXPECT_EQ(read.transparent, c.transparent);
      std::vector<uint8_t> got;
      for (int16_t y = 0; y < 3; ++y)
        for (int16_t x = 0; x < 4; ++x)
          got.push_back(surface.GetPixel(x, y));
      EXPECT_EQ(got, want);
    } else {
      EXPECT_EQ(r.error, PictureError::Damaged);
      // Searching backwards from position 0 can match only at the start, so this tests for a
      // prefix. Missing rows are reported as Damaged too, with the reason on a single line.
      EXPECT_EQ(r.reason.rfind("damaged PNG: ", 0), 0u) << r.reason;
      EXPECT_EQ(r.reason.find('\n'), std::string::npos) << r.reason;
      EXPECT_EQ(surface.selector, 0);
    }
    surface.Destroy();
  }
}

}  // namespace
}  // namespace glyf::test
