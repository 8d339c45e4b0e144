/*
 * Gives file, text and console access over POSIX descriptors and stdio. Checked calls hand a
 * failure to Fail, which adds the errno text and ends the process through IoErrorReport, while the
 * Try and query functions return a result instead. For text files a failed open is kept in
 * openError until EndOfText or ReadTextLine finds no stream. Program end has its own chain of
 * procedures, headed by ExitProc.
 */
#include <glyf/platform/files.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace glyf {

ExitProcedure ExitProc = nullptr;

namespace {

// TextFile::openError for a name that is something other than a regular file (a FIFO, a
// device, a socket); no errno value says that.
constexpr int kNotRegularFile = -1;

[[noreturn]] void Fail(const char* what, const File& file) {
  std::string reason = what;
  // A zero errno means there is no system reason to add, which is why callers clear it before the
  // system call.
  if (errno) reason += std::string(" (") + std::strerror(errno) + ")";
  IoErrorReport(reason, file.name);
}

void OpenWith(File& file, const std::string& name, int flags) {
  // A File still open is closed first, so reusing it does not leak a descriptor.
  if (file.IsOpen()) ::close(file.fd);
  file.name = name;
  errno = 0;
  file.fd = ::open(name.c_str(), flags | O_CLOEXEC);
  if (file.fd < 0) Fail("cannot open", file);
}

}  // namespace

bool FileExists(const std::string& name) {
  struct stat st;
  // stat follows symbolic links, so a link to a regular file counts.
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
  // O_EXCL makes the open fail on an existing name, even one that appeared after the caller's
  // FileExists test.
  file.fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  return file.fd >= 0;
}

PathKind KindOfPath(const std::string& name) {
  struct stat st;
  if (name.empty() || ::stat(name.c_str(), &st) != 0) return PathKind::Missing;
  if (S_ISREG(st.st_mode)) return PathKind::Regular;
  return S_ISDIR(st.st_mode) ? PathKind::Folder : PathKind::Other;
}

bool TryOpenForRead(File& file, const std::string& name) {
  if (file.IsOpen()) ::close(file.fd);
  file.name = name;
  // Non-blocking, so that a FIFO put in a file's place cannot hold the program; checked
  // after opening, so that the name cannot change kind between a test and the open.
  file.fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (file.fd < 0) return false;
  struct stat st;
  if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(file.fd);
    // Makes IsOpen false again; errno is then set because a successful fstat on the wrong kind of
    // file leaves no reason there.
    file.fd = -1;
    errno = EINVAL;
    return false;
  }
  // Non-blocking mode was wanted for the open alone, so the flag is taken off before any read.
  int flags = ::fcntl(file.fd, F_GETFL);
  if (flags >= 0) ::fcntl(file.fd, F_SETFL, flags & ~O_NONBLOCK);
  return true;
}

bool FileSize(const File& file, uint64_t& size) {
  struct stat st;
  if (!file.IsOpen() || ::fstat(file.fd, &st) != 0) return false;
  size = uint64_t(st.st_size);
  return true;
}

bool RenameFile(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0;
}

bool RemoveFile(const std::string& name) {
  return ::unlink(name.c_str()) == 0;
}

void Seek(File& file, uint32_t position) {
  errno = 0;
  // Seeking past the end succeeds; a later read there simply finds no bytes.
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
    // read may deliver less than asked, so the loop continues behind what has arrived. An
    // interrupted call is repeated, and 0 bytes means the end of the file.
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
    // An error ends the loop without a report; the short count shows it, and errno stays set for
    // WriteExact's message.
    if (n <= 0) break;
    done += uint32_t(n);
  }
  return done;
}

void ReadExact(File& file, void* buffer, uint32_t count) {
  if (ReadSome(file, buffer, count) != count) {
    // Device errors have already ended the program in ReadSome, so a short count here means the
    // end of the file and needs no errno text.
    errno = 0;
    Fail("read past the end of the file", file);
  }
}

void WriteExact(File& file, const void* buffer, uint32_t count) {
  if (WriteSome(file, buffer, count) != count) Fail("write error", file);
}

uint64_t BytesLeft(File& file) {
  struct stat st;
  errno = 0;
  const off_t at = ::lseek(file.fd, 0, SEEK_CUR);
  if (at < 0 || ::fstat(file.fd, &st) != 0) Fail("cannot find the file's size", file);
  // A position past the end gives 0; the plain difference would be negative and become huge as
  // unsigned.
  return st.st_size > at ? uint64_t(st.st_size - at) : 0;
}

void Close(File& file) {
  if (!file.IsOpen()) return;
  errno = 0;
  int fd = file.fd;
  // Marked closed before the call, so the File never keeps a descriptor number that the system may
  // hand out again.
  file.fd = -1;
  if (::close(fd) != 0) Fail("cannot close", file);
}

void OpenText(TextFile& file, const std::string& name) {
  // Releases the stream of an earlier use; a fresh TextFile has none and passes through.
  CloseText(file);
  file.name = name;
  file.openError = 0;
  // Only a regular file (or a link to one) is read: a FIFO would block in the open, a
  // device such as /dev/zero would never end a line. The open does not wait (O_NONBLOCK),
  // and what it opened is tested before any byte is read.
  errno = 0;
  const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    file.openError = errno ? errno : ENOENT;
    return;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    file.openError = S_ISDIR(st.st_mode) ? EISDIR : kNotRegularFile;
    ::close(fd);
    return;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  file.stream = ::fdopen(fd, "rb");
  if (!file.stream) {
    // Without a stream the descriptor still belongs to this function and must be closed here;
    // after success fclose closes it.
    file.openError = errno ? errno : EIO;
    ::close(fd);
  }
}

namespace {

[[noreturn]] void TextFail(const TextFile& file, int error) {
  const char* reason = error == kNotRegularFile ? "not a regular file" : std::strerror(error);
  IoErrorReport(std::string("cannot read text (") + reason + ")", file.name);
}

}  // namespace

bool EndOfText(TextFile& file) {
  // EBADF covers a TextFile that was never opened or was already closed, where openError is 0.
  if (!file.stream) TextFail(file, file.openError ? file.openError : EBADF);
  int c = std::fgetc(file.stream);
  if (c == EOF) {
    if (std::ferror(file.stream)) TextFail(file, errno ? errno : EIO);
    return true;
  }
  // The character read as a test goes back, so the next ReadTextLine still gets it. After a final
  // newline there is none, so no extra empty line is reported.
  std::ungetc(c, file.stream);
  return false;
}

std::string ReadTextLine(TextFile& file, size_t maxLength) {
  if (!file.stream) TextFail(file, file.openError ? file.openError : EBADF);
  std::string line;
  int c;
  while ((c = std::fgetc(file.stream)) != EOF && c != '\n') {
    // Characters over the limit are read but dropped, so the next call starts on a new line: with
    // maxLength 3, "abcdef" gives "abc".
    if (line.size() < maxLength) line.push_back(char(c));
  }
  if (c == EOF && std::ferror(file.stream)) TextFail(file, errno ? errno : EIO);
  // Removes the carriage return that a CR LF line end leaves behind.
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
    // Cleared first, so the loop ends unless the procedure sets ExitProc again, normally to the
    // one it displaced.
    ExitProc = nullptr;
    p();
  }
}

void ExitProgram(int code) {
  std::fflush(stdout);
  std::exit(code);
}

void IoErrorReport(std::string_view what, std::string_view fileName) {
  // Pending output goes out first, so it comes before the error line when both streams share a
  // terminal.
  std::fflush(stdout);
  // The precision carries the length, because a string_view need not end in a null character.
  std::fprintf(stderr, "input/output error: %.*s: %.*s\n", int(what.size()), what.data(),
               int(fileName.size()), fileName.data());
  std::fflush(stderr);
  std::exit(kIoErrorExitCode);
}

}  // namespace glyf
