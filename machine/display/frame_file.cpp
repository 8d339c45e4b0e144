#include <glyf/machine/display/frame_file.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace machine {

namespace {

constexpr unsigned kAttempts = 100;  // names tried before giving up

}  // namespace

std::string DefaultTemporaryName(const std::string& path, unsigned) {
  static unsigned counter = 0;
  return path + "." + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".part";
}

bool WriteFileInPlace(const std::string& path, const std::function<bool(int, std::string&)>& write,
                      std::string& error, const TemporaryNames& names) {
  std::string temporary;
  int fd = -1;
  for (unsigned attempt = 0; attempt < kAttempts && fd < 0; ++attempt) {
    temporary = names(path, attempt);
    // O_EXCL fails on any name that exists, a link included, and never follows one.
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) {
      error = std::strerror(errno);
      return false;
    }
  }
  if (fd < 0) {
    error = "no free temporary name beside it";
    return false;
  }
  bool written = write(fd, error);
  if (::close(fd) != 0 && written) {
    error = std::strerror(errno);
    written = false;
  }
  // rename replaces whatever is at the frame's name, a link included, without following it.
  if (written && std::rename(temporary.c_str(), path.c_str()) != 0) {
    error = std::strerror(errno);
    written = false;
  }
  if (!written) ::unlink(temporary.c_str());
  return written;
}

}  // namespace machine
