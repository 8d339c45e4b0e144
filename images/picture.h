// Pictures: 8-bit palette picture files (PCX, BMP, PNG) read into memory surfaces and
// written from any screen.
//
// A picture's palette travels as a PicturePalette of 8-bit values, apart from the screens'
// 6-bit DAC palettes; images/palette_depth.h converts between the two. Loading and saving
// keep every pixel index and every palette byte, so file to surface to file changes none.
//
// The format of a file is found from its content, never its name; when saving, the name's
// extension (.pcx, .bmp, .png, in any case) chooses it. Every failure comes back as a
// PictureResult whose reason is one line the caller can print after the file's name.
#pragma once

#include <cstdint>
#include <string>

#include <glyf/screen/screen.h>

namespace glyf {

/// The picture file formats.
enum class PictureFormat : uint8_t { Unknown, Pcx, Bmp, Png };

/// Why a picture could not be read or written.
enum class PictureError : uint8_t {
  None,         ///< no failure
  Missing,      ///< no such file, or it cannot be opened
  Unsupported,  ///< a kind of file or picture this library does not read or write
  TooLarge,     ///< beyond what a surface holds, or the emulated PC's memory
  Truncated,    ///< the file ends before the picture does
  Damaged,      ///< values that contradict each other or the format
  WriteFailed,  ///< the file could not be written
};

/// The outcome of a picture operation: no error, or an error with its one-line reason.
struct PictureResult {
  PictureError error = PictureError::None;  ///< what went wrong
  std::string reason;                       ///< one line, without the file's name
  /// True when the operation succeeded.
  bool ok() const { return error == PictureError::None; }
  /// True when the operation succeeded.
  explicit operator bool() const { return ok(); }
};

/// A picture's palette: 256 entries of red, green, blue as the file holds them (0 to 255),
/// the number of entries the file holds, and the transparent index a file names.
struct PicturePalette {
  uint8_t colours[256][3] = {};  ///< red, green, blue of each entry; unused entries are 0
  uint16_t count = 0;            ///< entries the file holds (1 to 256); written back as many
  int16_t transparent = -1;      ///< index a PNG's tRNS gives alpha 0, or -1 for none
};

/// What a picture file holds, read from its header.
struct PictureInfo {
  PictureFormat format = PictureFormat::Unknown;  ///< the file's format
  uint32_t width = 0;                             ///< columns
  uint32_t height = 0;                            ///< rows
  uint8_t bitsPerPixel = 0;                       ///< bits of one pixel index in the file
  uint16_t paletteCount = 0;                      ///< palette entries the file holds
  std::string detail;  ///< how it is stored, e.g. "RLE8, bottom-up" or "interlaced"
};

/// The largest picture a memory surface holds.
constexpr uint32_t kMaxPictureWidth = 65535;
/// The largest picture a memory surface holds (the row table's size).
constexpr uint32_t kMaxPictureHeight = 4096;

/// The name of a format ("PCX", "BMP", "PNG", "unknown").
const char* PictureFormatName(PictureFormat format);
/// The format a file name's extension asks for (case-insensitive), or Unknown.
PictureFormat PictureFormatFromName(const std::string& fileName);
/// True when this build reads and writes the format (PNG needs libpng).
bool PictureFormatAvailable(PictureFormat format);

/// Reads the header of a picture file: format, size, bits and palette entries.
PictureResult ReadPictureInfo(const std::string& fileName, PictureInfo& info);

/// Loads a picture into surface, which must own no pixels yet: it becomes a memory surface
/// of the picture's size holding the picture's indices; palette receives the picture's.
PictureResult LoadPicture(const std::string& fileName, Screen& surface, PicturePalette& palette);

/// Draws a picture into an existing screen with its top-left corner at (x, y), clipped to
/// the screen; palette receives the picture's (the screen's own palette is not changed).
PictureResult DrawPicture(const std::string& fileName, Screen& screen, int16_t x, int16_t y,
                          PicturePalette& palette);

/// Saves the whole drawable area of a screen with palette, in the format the name's
/// extension chooses. The file is written under a temporary name and renamed into place.
PictureResult SavePicture(const std::string& fileName, Screen& screen,
                          const PicturePalette& palette);

/// Saves the rectangle (x1, y1)-(x2, y2) of a screen (corners in any order, inside the
/// drawable area) with palette, in the given format (Unknown: by the name's extension).
PictureResult SavePictureRect(const std::string& fileName, Screen& screen, uint16_t x1, uint16_t y1,
                              uint16_t x2, uint16_t y2, const PicturePalette& palette,
                              PictureFormat format = PictureFormat::Unknown);

}  // namespace glyf
