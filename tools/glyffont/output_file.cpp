/*
 * Replaces an output file in one step by writing beside it and renaming. The constructor settles
 * the real target, creates the temporary file and enters its name in Pending; the caller then
 * checks Ready, writes to temporary() and calls Commit. Without a successful Commit the destructor
 * removes the file, and RemovePending does the same for names still in the set when the program
 * ends without running destructors.
 */
#include "tools/glyffont/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include <glyf/platform/files.h>
#include "tools/glyffont/input_file.h"

namespace glyffont {

namespace {

// A static inside a function is built at its first use, so it does not depend on the order in
// which other globals are initialised.
std::set<std::string>& Pending() {
  static std::set<std::string> names;
  return names;
}

glyf::ExitProcedure previousExit = nullptr;

void RemovePending() {
  // The chain is handed back to the saved procedure before any file is removed.
  glyf::ExitProc = previousExit;
  for (const std::string& name : Pending())
    std::remove(name.c_str());
  Pending().clear();
}

}  // namespace

void InstallOutputCleanup() {
  static bool installed = false;
  // A second installation would save RemovePending as its own predecessor, and the chain would
  // never get past it.
  if (installed) return;
  installed = true;
  previousExit = glyf::ExitProc;
  glyf::ExitProc = RemovePending;
}

OutputFile::OutputFile(std::string path) : path_(std::move(path)), target_(path_) {
  struct stat st {};
  // lstat looks at the link itself, where stat would report the file behind it.
  if (::lstat(path_.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    // Written through: the file the link names is replaced, the link itself stays.
    char* resolved = ::realpath(path_.c_str(), nullptr);
    struct stat target {};
    if (!resolved || ::stat(resolved, &target) != 0) {
      refusal_ = "cannot write " + path_ + ": it is a link to nothing";
    } else if (!S_ISREG(target.st_mode)) {
      refusal_ = "cannot write " + path_ + ": it is a link to " + FileKind(target.st_mode);
    } else {
      target_ = resolved;
    }
    // realpath allocated this buffer; after a failure it is null, which free accepts.
    std::free(resolved);
  } else if (::stat(path_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    refusal_ = "cannot write " + path_ + ": it is " + FileKind(st.st_mode);
  }
  if (!refusal_.empty()) return;
  const size_t slash = target_.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "" : target_.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? target_ : target_.substr(slash + 1);
  // O_EXCL never follows a link and fails on any name in use: another name is tried.
  for (int attempt = 0; attempt < 100; ++attempt) {
    // Sharing the target's folder keeps the rename inside one file system. For out/a.png and
    // process 1234 the names are out/.a.png.1234.tmp, then out/.a.png.1234-1.tmp.
    temporary_ = folder + "." + name + "." + std::to_string(::getpid()) +
                 (attempt ? "-" + std::to_string(attempt) : "") + ".tmp";
    const int fd =
        ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) {
      ::close(fd);
      Pending().insert(temporary_);
      return;
    }
    // Another name helps only against a name in use; a missing folder or a lack of rights would
    // fail again.
    if (errno != EEXIST) break;
  }
  refusal_ = "cannot create " + path_ + ": " + std::strerror(errno);
  // Cleared so that the destructor does not remove a file this object did not create.
  temporary_.clear();
}

OutputFile::~OutputFile() {
  if (!temporary_.empty() && !committed_) std::remove(temporary_.c_str());
  Pending().erase(temporary_);
}

bool OutputFile::Ready(std::string& error) const {
  if (refusal_.empty()) return true;
  error = refusal_;
  return false;
}

bool OutputFile::Commit(std::string& error) {
  if (!Ready(error)) return false;
  if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
    error = "cannot write " + path_ + ": " + std::strerror(errno);
    // Follows the message, because remove may change errno.
    std::remove(temporary_.c_str());
    return false;
  }
  committed_ = true;
  Pending().erase(temporary_);
  return true;
}

}  // namespace glyffont
