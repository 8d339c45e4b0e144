// What the format readers and writers share (not part of the library's interface).
//
// A reader gets the whole file in a large block, first finds the picture's size from the
// header (Probe), and only then, once the loader has checked that size and given it a
// memory surface of exactly that size, decodes the pixels into it (Decode). Each Probe
// also bounds the size by what the file can hold, so no surface is made bigger than the
// file's bytes justify. A writer turns a block of pixels (rows w bytes apart) and a
// palette into the file's bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glyf/images/picture.h>
#include <glyf/screen/large_block.h>
#include <glyf/screen/screen.h>

namespace glyf::images {

/// A file's bytes, resolved once: host bytes and the large block they lie in.
struct FileBytes {
  const uint8_t* data = nullptr;  ///< the file's first byte
  uint32_t size = 0;              ///< the file's size
  LargePtr block;                 ///< where data lies in the emulated PC's memory
};

/// Pixels to write: height rows of width bytes, without gaps, top row first.
struct PixelBlock {
  const uint8_t* pixels = nullptr;  ///< the top row's first pixel
  LargePtr at;                      ///< the same byte as a large pointer
  uint32_t width = 0;               ///< columns
  uint32_t height = 0;              ///< rows
};

/// A memory surface's pixels as the readers write them: rows pitch bytes apart.
struct PixelTarget {
  Screen* surface = nullptr;  ///< the surface being filled
  uint8_t* pixels = nullptr;  ///< host byte of pixel (0, 0)
  uint32_t pitch = 0;         ///< bytes from one row to the next
};

/// A result with an error and its reason.
inline PictureResult Failure(PictureError error, std::string reason) {
  return PictureResult{error, std::move(reason)};
}

/// Little-endian values in file bytes; callers check the bounds first.
inline uint16_t Le16(const uint8_t* p) {
  return uint16_t(p[0] | (p[1] << 8));
}
/// Little-endian 32-bit value.
inline uint32_t Le32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
/// Appends a little-endian 16-bit value.
inline void PutLe16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
/// Appends a little-endian 32-bit value.
inline void PutLe32(std::vector<uint8_t>& out, uint32_t v) {
  PutLe16(out, v & 0xFFFF);
  PutLe16(out, v >> 16);
}

/// "W x H".
inline std::string SizeText(uint32_t w, uint32_t h) {
  return std::to_string(w) + " x " + std::to_string(h);
}

/// Refuses a size beyond what a memory surface holds (before any bound from the file).
inline PictureResult CheckSurfaceLimits(const PictureInfo& info) {
  if (info.width <= kMaxPictureWidth && info.height <= kMaxPictureHeight) return {};
  return Failure(PictureError::TooLarge, SizeText(info.width, info.height) +
                                             " pixels: a surface holds at most " +
                                             std::to_string(kMaxPictureWidth) + " columns and " +
                                             std::to_string(kMaxPictureHeight) + " rows");
}

/// A whole file read into a large block of its own, freed with the object.
struct LoadedFile {
  uint16_t block = 0;  ///< the large block holding the file
  FileBytes bytes;     ///< the file's bytes in it
  LoadedFile() = default;
  LoadedFile(const LoadedFile&) = delete;
  LoadedFile& operator=(const LoadedFile&) = delete;
  ~LoadedFile();
};

/// Reads a regular file whole; fails with a reason for a missing or unreadable file.
PictureResult ReadWholeFile(const std::string& fileName, LoadedFile& loaded);

/// The format of a file from its first bytes; for files of other kinds, kind names what
/// it is ("a GIF picture", "a JPEG picture", "not a picture file").
PictureFormat DetectFormat(const FileBytes& file, std::string& kind);

PictureResult ProbePcx(const FileBytes& file, PictureInfo& info);
PictureResult DecodePcx(const FileBytes& file, const PictureInfo& info, const PixelTarget& target,
                        PicturePalette& palette);
PictureResult EncodePcx(const PixelBlock& pixels, const PicturePalette& palette,
                        std::vector<uint8_t>& out);

PictureResult ProbeBmp(const FileBytes& file, PictureInfo& info);
PictureResult DecodeBmp(const FileBytes& file, const PictureInfo& info, const PixelTarget& target,
                        PicturePalette& palette);
PictureResult EncodeBmp(const PixelBlock& pixels, const PicturePalette& palette,
                        std::vector<uint8_t>& out);

PictureResult ProbePng(const FileBytes& file, PictureInfo& info);
PictureResult DecodePng(const FileBytes& file, const PictureInfo& info, const PixelTarget& target,
                        PicturePalette& palette);
PictureResult EncodePng(const PixelBlock& pixels, const PicturePalette& palette,
                        std::vector<uint8_t>& out);

}  // namespace glyf::images
