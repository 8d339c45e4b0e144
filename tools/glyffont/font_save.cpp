/*
 * Saves a font image under a temporary name, reads it back with the library and commits it to the
 * real path once everything matches. SaveFontImage sends DPF images to SaveDpf, which writes the
 * bytes itself, and the others to SaveRecord, which fills a library font and lets that save
 * itself. Both return before Commit on any failure, so the order of write, compare and commit must
 * stay. SaveRecord also measures the file, to tell a short write from a record that reads back
 * differently.
 */
#include "tools/glyffont/font_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include <glyf/fonts/blf_font.h>
#include <glyf/fonts/bmf_font.h>
#include <glyf/fonts/dpf_font.h>
#include <glyf/platform/runtime.h>
#include <glyf/screen/large_block.h>
#include "tools/glyffont/output_file.h"

namespace glyffont {

namespace {

bool SaveDpf(const FontImage& image, const std::string& path, std::string& error) {
  OutputFile out(path);
  if (!out.Ready(error)) return false;
  const std::vector<uint8_t> bytes = DpfFileBytes(image);
  std::FILE* f = std::fopen(out.temporary().c_str(), "wb");
  if (!f) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose may change errno, so the cause of a short fwrite is kept first.
  const int savedErrno = errno;
  // fclose stands first in the condition so that the file is closed even after a short write. It
  // also flushes buffered bytes, so a write error may first show here.
  if (std::fclose(f) != 0 || !written) {
    error = "cannot write " + path + ": " + std::strerror(written ? errno : savedErrno);
    return false;
  }
  // The temporary name is what the library opens, so its length counts, not that of path.
  if (out.temporary().size() > glyf::ByteString::kMaxLength) {
    error = "the path " + path + " is longer than a file name the library takes (255 bytes)";
    return false;
  }
  // Read back with the library: the same cell, run of codes and glyph data.
  glyf::Screen screen;
  glyf::DpfFont font(screen);
  bool same = font.LoadAt(glyf::ByteString(out.temporary()), 0) &&
              font.cellWidth == image.cellWidth && font.cellHeight == image.cellHeight &&
              font.firstCode == image.firstCode && font.glyphCount == image.count &&
              font.glyphDataSize == image.data.size();
  // Runs after the sizes compared equal, so memcmp stays within both buffers; an empty image has
  // nothing to compare.
  if (same && !image.data.empty()) {
    same = std::memcmp(glyf::ReadBytes(font.glyphBlock, 0, uint32_t(image.data.size())),
                       image.data.data(), image.data.size()) == 0;
  }
  font.Destroy();
  if (!same) {
    error = "the font written to " + path + " does not read back the same";
    return false;
  }
  return out.Commit(error);
}

// Every format but BLF gets a BmfFont, so DPF images must be sent elsewhere before this, as
// SaveFontImage does.
std::unique_ptr<glyf::Font> MakeFont(FontFormat format, glyf::Screen& screen) {
  if (format == FontFormat::Blf) return std::make_unique<glyf::BlfFont>(screen);
  return std::make_unique<glyf::BmfFont>(screen);
}

// True when the font read back holds exactly the image's tables and glyph data.
bool SameAsImage(const glyf::Font& font, const FontImage& image) {
  if (font.glyphDataSize != image.data.size() || font.glyphBlock == 0) return false;
  for (int c = 0; c < 256; ++c) {
    if (font.charWidths[c] != image.widths[c] || font.charHeights[c] != image.heights[c] ||
        font.glyphOffsets[c] != image.offsets[c]) {
      return false;
    }
  }
  const uint8_t* data = glyf::ReadBytes(font.glyphBlock, 0, uint32_t(image.data.size()));
  return std::memcmp(data, image.data.data(), image.data.size()) == 0;
}

// True when the record file holds all 2067 + glyph data bytes; otherwise false with the
// system's reason for the bytes that are missing ("No space left on device").
bool WrittenInFull(const std::string& file, const FontImage& image, std::string& error) {
  // 15 header bytes + 512 widths + 512 heights + 1024 offsets + 4 for the data size = 2067.
  constexpr uint64_t kFixed = 2067;
  const uint64_t wanted = kFixed + image.data.size();
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) {
    error = std::strerror(errno);
    return false;
  }
  const uint64_t have = uint64_t(st.st_size);
  if (have >= wanted) return true;
  error = "only " + std::to_string(have) + " of " + std::to_string(wanted) + " bytes written";
  // When the file ends inside the header or tables, the missing bytes are not all in image.data,
  // so the byte count stays as the reason.
  if (have < kFixed) return false;
  const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  const size_t missing = size_t(wanted - have);
  // The missing bytes are the tail of the glyph data. With 1000 data bytes, 3067 are wanted; if
  // the file has 2667, the last 400 are written from data + 600.
  const ssize_t n = ::write(fd, image.data.data() + (image.data.size() - missing), missing);
  if (n < 0 || size_t(n) < missing) {
    // A write that stops short without failing sets no errno, so it is taken as a full disk.
    const int cause = n < 0 ? errno : ENOSPC;
    error = cause == ENOSPC ? "the disk is full (" + error + ")" : std::strerror(cause);
  }
  ::close(fd);
  // Still false when the retry writes everything: it serves to learn the cause, not to repair the
  // file, and the error then keeps the byte count.
  return false;
}

// A BLF or BMF record written by the library's SaveAt, then read back with its LoadAt.
bool SaveRecord(const FontImage& image, const std::string& path, std::string& error) {
  if (image.data.empty()) {
    error = "the font has no glyph data to write";
    return false;
  }
  OutputFile out(path);
  if (!out.Ready(error)) return false;
  if (out.temporary().size() > glyf::ByteString::kMaxLength) {
    error = "the path " + path + " is longer than a file name the library takes (255 bytes)";
    return false;
  }
  glyf::Screen screen;  // the fonts are never drawn here
  std::unique_ptr<glyf::Font> font = MakeFont(image.format, screen);
  std::memcpy(font->charWidths, image.widths.data(), sizeof font->charWidths);
  std::memcpy(font->charHeights, image.heights.data(), sizeof font->charHeights);
  std::memcpy(font->glyphOffsets, image.offsets.data(), sizeof font->glyphOffsets);
  font->glyphDataSize = uint32_t(image.data.size());
  // The size fits int32_t because MakeFontImage refuses data above 7FFFFFFFh bytes.
  glyf::AllocLarge(font->glyphBlock, int32_t(image.data.size()));
  if (font->glyphBlock == 0) {
    error = "no memory for " + std::to_string(image.data.size()) + " bytes of glyph data";
    return false;
  }
  std::memcpy(glyf::WriteBytes(font->glyphBlock, 0, uint32_t(image.data.size())), image.data.data(),
              image.data.size());
  // Cleared so that a value left by an earlier call is not reported as the reason SaveAt failed; 0
  // afterwards selects the general message.
  errno = 0;
  const bool saved = font->SaveAt(glyf::ByteString(out.temporary()), 0);
  // Taken before Destroy, which may change errno.
  const int reason = errno;
  font->Destroy();
  if (!saved) {
    error = "cannot create " + path + ": " +
            (reason ? std::strerror(reason) : "the file could not be written");
    return false;
  }
  // SaveAt does not count the glyph bytes it wrote: a record written short (a full disk)
  // is found here, and its cause asked of the system by writing the missing bytes again.
  if (!WrittenInFull(out.temporary(), image, error)) {
    error = "cannot write " + path + ": " + error;
    return false;
  }
  // A second font is loaded so the comparison sees the file's contents, not the block that was
  // just saved.
  std::unique_ptr<glyf::Font> back = MakeFont(image.format, screen);
  const bool same = back->LoadAt(glyf::ByteString(out.temporary()), 0) && SameAsImage(*back, image);
  back->Destroy();
  if (!same) {
    error = "the font written to " + path + " does not read back the same";
    return false;
  }
  return out.Commit(error);
}

}  // namespace

bool SaveFontImage(const FontImage& image, const std::string& path, std::string& error) {
  if (image.format == FontFormat::Dpf) return SaveDpf(image, path, error);
  return SaveRecord(image, path, error);
}

}  // namespace glyffont
