// The tool's input files: only regular files are read (a link to one counts), so a FIFO, a
// device such as /dev/zero or a folder is refused before any byte is read, and only the
// bytes a command needs are read, at their positions (a font inside a large file costs no
// more than the font).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace glyffont {

/// A regular file opened for reading at any position.
class InputFile {
 public:
  InputFile() = default;
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  /// Opens path for reading when it is a regular file; false with a one-line reason naming
  /// what it is instead (a FIFO, a device, a folder) or why it cannot be opened.
  bool Open(const std::string& path, std::string& error);
  /// The file's size in bytes.
  uint64_t size() const { return size_; }
  /// Reads up to count bytes at position into bytes (fewer at the end of the file); false
  /// with a one-line reason when the system fails to read.
  bool ReadAt(uint64_t position, size_t count, std::vector<uint8_t>& bytes, std::string& error);

 private:
  int fd_ = -1;
  uint64_t size_ = 0;
  std::string path_;
};

/// True when path can be opened as a regular file; false with the one-line reason of Open.
bool IsRegularInput(const std::string& path, std::string& error);

/// What a file that is not regular is, for messages: "a FIFO", "a device", "a folder", ...
std::string FileKind(unsigned mode);

}  // namespace glyffont
