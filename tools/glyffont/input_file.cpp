/*
 * Opens a path, tests the kind of file on the open descriptor, and then serves bounded reads at
 * given positions. Open has to succeed before ReadAt yields data: size_ starts at 0, and a
 * position at or past size_ gives an empty result that still counts as success. IsRegularInput
 * runs the same Open on a local object, whose destructor closes the descriptor again.
 */
#include "tools/glyffont/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace glyffont {

std::string FileKind(unsigned mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISLNK(mode)) return "a link";
  return "not a regular file";
}

bool IsRegularInput(const std::string& path, std::string& error) {
  InputFile in;
  return in.Open(path, error);
}

InputFile::~InputFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool InputFile::Open(const std::string& path, std::string& error) {
  path_ = path;
  // O_NONBLOCK: opening a FIFO does not wait for a writer; the kind is tested before any
  // read, on what was opened.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot open " + path + ": " + std::strerror(errno);
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    error = "cannot open " + path + ": " + std::strerror(errno);
    ::close(fd);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    const std::string kind = FileKind(st.st_mode);
    // Kinds that begin with "a " get the explanation added, as in "x is a FIFO, not a regular
    // file"; the fallback text already says it and stands alone.
    error = path + " is " + (kind.rfind("a ", 0) == 0 ? kind + ", not a regular file" : kind);
    ::close(fd);
    return false;
  }
  // The earlier descriptor is closed only when the new file has passed, so a failed second Open
  // leaves the old one open.
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
  size_ = uint64_t(st.st_size);
  return true;
}

bool InputFile::ReadAt(uint64_t position, size_t count, std::vector<uint8_t>& bytes,
                       std::string& error) {
  bytes.clear();
  if (position >= size_) return true;
  // Written as a subtraction because position + count could wrap, while position is known to be
  // below size_ here. With size 100, position 90 and count 20, count becomes 10.
  if (count > size_ - position) count = size_t(size_ - position);
  bytes.resize(count);
  size_t done = 0;
  while (done < count) {
    const ssize_t n = ::pread(fd_, bytes.data() + done, count - done, off_t(position + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = "cannot read " + path_ + ": " + std::strerror(errno);
      return false;
    }
    // End of file before count bytes means the file shrank after Open; the result is cut to what
    // was read.
    if (n == 0) break;
    done += size_t(n);
  }
  bytes.resize(done);
  return true;
}

}  // namespace glyffont
