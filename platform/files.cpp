#include <glyf/platform/files.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace glyf {

ExitProcedure ExitProc = nullptr;

namespace {

[[noreturn]] void Fail(const char* what, const File& file) {
  std::string reason = what;
  if (errno) reason += std::string(" (") + std::strerror(errno) + ")";
  IoErrorReport(reason, file.name);
}

void OpenWith(File& file, const std::string& name, int flags) {
  if (file.IsOpen()) ::close(file.fd);
  file.name = name;
  errno = 0;
  file.fd = ::open(name.c_str(), flags | O_CLOEXEC);
  if (file.fd < 0) Fail("cannot open", file);
}

}  // namespace

bool FileExists(const std::string& name) {
  struct stat st;
  return !name.empty() && ::stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void OpenForRead(File& file, const std::string& name) {
  OpenWith(file, name, O_RDONLY);
}
void OpenForReadWrite(File& file, const std::string& name) {
  OpenWith(file, name, O_RDWR);
}

bool TryCreate(File& file, const std::string& name) {
  if (file.IsOpen()) ::close(file.fd);
  file.name = name;
  file.fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  return file.fd >= 0;
}

void Seek(File& file, uint32_t position) {
  errno = 0;
  if (::lseek(file.fd, off_t(position), SEEK_SET) < 0) Fail("cannot seek", file);
}

void SeekEnd(File& file) {
  errno = 0;
  if (::lseek(file.fd, 0, SEEK_END) < 0) Fail("cannot seek", file);
}

uint32_t ReadSome(File& file, void* buffer, uint32_t count) {
  uint32_t done = 0;
  while (done < count) {
    errno = 0;
    ssize_t n = ::read(file.fd, static_cast<uint8_t*>(buffer) + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail("read error", file);
    if (n == 0) break;
    done += uint32_t(n);
  }
  return done;
}

uint32_t WriteSome(File& file, const void* buffer, uint32_t count) {
  uint32_t done = 0;
  while (done < count) {
    errno = 0;
    ssize_t n = ::write(file.fd, static_cast<const uint8_t*>(buffer) + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += uint32_t(n);
  }
  return done;
}

void ReadExact(File& file, void* buffer, uint32_t count) {
  if (ReadSome(file, buffer, count) != count) {
    errno = 0;
    Fail("read past the end of the file", file);
  }
}

void WriteExact(File& file, const void* buffer, uint32_t count) {
  if (WriteSome(file, buffer, count) != count) Fail("write error", file);
}

void Close(File& file) {
  if (!file.IsOpen()) return;
  errno = 0;
  int fd = file.fd;
  file.fd = -1;
  if (::close(fd) != 0) Fail("cannot close", file);
}

void OpenText(TextFile& file, const std::string& name) {
  CloseText(file);
  file.name = name;
  struct stat st;
  errno = 0;
  file.stream = std::fopen(name.c_str(), "rb");
  file.openError = file.stream ? 0 : (errno ? errno : ENOENT);
  if (file.stream && ::fstat(::fileno(file.stream), &st) == 0 && S_ISDIR(st.st_mode)) {
    std::fclose(file.stream);
    file.stream = nullptr;
    file.openError = EISDIR;
  }
}

namespace {

[[noreturn]] void TextFail(const TextFile& file, int error) {
  IoErrorReport(std::string("cannot read text (") + std::strerror(error) + ")", file.name);
}

}  // namespace

bool EndOfText(TextFile& file) {
  if (!file.stream) TextFail(file, file.openError ? file.openError : EBADF);
  int c = std::fgetc(file.stream);
  if (c == EOF) {
    if (std::ferror(file.stream)) TextFail(file, errno ? errno : EIO);
    return true;
  }
  std::ungetc(c, file.stream);
  return false;
}

std::string ReadTextLine(TextFile& file, size_t maxLength) {
  if (!file.stream) TextFail(file, file.openError ? file.openError : EBADF);
  std::string line;
  int c;
  while ((c = std::fgetc(file.stream)) != EOF && c != '\n') {
    if (line.size() < maxLength) line.push_back(char(c));
  }
  if (c == EOF && std::ferror(file.stream)) TextFail(file, errno ? errno : EIO);
  if (!line.empty() && line.back() == '\r' && line.size() <= maxLength) line.pop_back();
  return line;
}

void CloseText(TextFile& file) {
  if (file.stream) std::fclose(file.stream);
  file.stream = nullptr;
}

void WriteLine(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void RunExitChain() {
  while (ExitProc) {
    ExitProcedure p = ExitProc;
    ExitProc = nullptr;
    p();
  }
}

void ExitProgram(int code) {
  std::fflush(stdout);
  std::exit(code);
}

void IoErrorReport(std::string_view what, std::string_view fileName) {
  std::fflush(stdout);
  std::fprintf(stderr, "input/output error: %.*s: %.*s\n", int(what.size()), what.data(),
               int(fileName.size()), fileName.data());
  std::fflush(stderr);
  std::exit(kIoErrorExitCode);
}

}  // namespace glyf
