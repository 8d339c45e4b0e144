/*
 * Writes palette images as 8-bit indexed PNGs through libpng, into a temporary path that is
 * committed only after the rows are written and the stream is closed. The libpng callbacks share
 * one sink, holding the stream and the cause of a failure. An error stores its text there and
 * jumps back to the setjmp, and the caller then builds its error string from that text.
 */
#include "tools/glyffont/png_file.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "tools/glyffont/output_file.h"

namespace glyffont {

namespace {

// 6-bit DAC value to 8 bits, the top bits repeated so that 63 becomes 255.
uint8_t Widen(uint8_t v) {
  // Bits above the sixth are dropped, so 64 gives 0; 32 gives 128 | 2 = 130.
  v &= 63;
  return uint8_t((v << 2) | (v >> 4));
}

// Where the stream goes and what went wrong: libpng's own messages are kept, never printed,
// so a failure is one line naming its cause.
struct Sink {
  std::FILE* file;
  char message[128];
};

void SinkWrite(png_structp png, png_bytep data, size_t length) {
  Sink& sink = *static_cast<Sink*>(png_get_io_ptr(png));
  if (std::fwrite(data, 1, length, sink.file) != length) {
    std::snprintf(sink.message, sizeof sink.message, "%s", std::strerror(errno ? errno : EIO));
    // Does not return: libpng hands the text to SinkError, which jumps back into WriteRows.
    png_error(png, sink.message);
  }
}

// Nothing to do, as fclose flushes later; a null callback would select libpng's stdio default,
// which takes the io pointer for a FILE*.
void SinkFlush(png_structp) {}

void SinkError(png_structp png, png_const_charp message) {
  Sink& sink = *static_cast<Sink*>(png_get_error_ptr(png));
  // SinkWrite passes the sink's own buffer, and snprintf must not copy a buffer onto itself.
  if (message != sink.message) std::snprintf(sink.message, sizeof sink.message, "%s", message);
  png_longjmp(png, 1);
}

void SinkWarning(png_structp, png_const_charp) {}

// libpng reports errors by longjmp back here: the row buffer belongs to the caller.
bool WriteRows(Sink& sink, int width, int height, const std::vector<uint8_t>& pixels,
               const uint8_t* palette, int scale, std::vector<png_byte>& row) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, SinkError, SinkWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  png_color colours[256];
  for (int i = 0; i < 256; ++i) {
    colours[i].red = Widen(palette[3 * i]);
    colours[i].green = Widen(palette[3 * i + 1]);
    colours[i].blue = Widen(palette[3 * i + 2]);
  }
  // Must be set before the calls below, since any of them may jump here; png and info do not
  // change afterwards, so both are still valid to destroy.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &sink, SinkWrite, SinkFlush);
  png_set_IHDR(png, info, png_uint_32(width * scale), png_uint_32(height * scale), 8,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, colours, 256);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Widens each pixel in place: with scale 3, pixels 5 and 7 become 5 5 5 7 7 7. The row is
      // then written scale times, matching the height given in the header.
      for (int k = 0; k < scale; ++k)
        row[size_t(x) * scale + k] = pixels[size_t(y) * width + x];
    }
    for (int k = 0; k < scale; ++k)
      png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WritePalettePng(const std::string& path, int width, int height,
                     const std::vector<uint8_t>& pixels, const uint8_t* palette, int scale,
                     std::string& error) {
  // The sign tests come first, because a negative size cast to size_t would turn huge.
  if (width < 1 || height < 1 || scale < 1 || size_t(width) * height > pixels.size()) {
    error = "nothing to draw into " + path;
    return false;
  }
  OutputFile out(path);
  if (!out.Ready(error)) return false;
  std::FILE* f = std::fopen(out.temporary().c_str(), "wb");
  if (!f) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  Sink sink{f, ""};
  std::vector<png_byte> row(size_t(width) * scale);
  // Clears older errors, so that SinkWrite reports this write's cause or falls back to EIO.
  errno = 0;
  bool written = WriteRows(sink, width, height, pixels, palette, scale, row);
  // Closes on failure too; buffered bytes may fail only here, and an earlier message is kept.
  if (std::fclose(f) != 0 && written) {
    std::snprintf(sink.message, sizeof sink.message, "%s", std::strerror(errno));
    written = false;
  }
  if (!written) {
    error = "cannot write " + path + (sink.message[0] ? std::string(": ") + sink.message : "");
    return false;
  }
  return out.Commit(error);
}

}  // namespace glyffont
