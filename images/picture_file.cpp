// Picture files in and out: a whole file read into a large block through the runtime's
// file services, and files written through a temporary name (picture_file.h).
#include <glyf/images/picture_file.h>

#include <cerrno>
#include <cstring>

#include <glyf/images/engine/picture_codec.h>
#include <glyf/platform/files.h>
#include <glyf/platform/runtime.h>

namespace glyf {

namespace {

// Moves whole files between disk and memory and reports each failure as a PictureResult. Reading
// checks the path's kind and the size, then fills a large block that the caller's LoadedFile owns
// and frees. Writing fills a new file in the target's folder and renames it over the target after
// a complete write. Reasons taken from errno need it cleared before the call that may set it, and
// turned into text before any cleanup call can change it.
constexpr uint64_t kLargestFile = 0x7FFFFFFF;  // a large block's size is a signed 32-bit value

// An errno of 0 means the failing call left no cause. Callers zero errno first, or the text could
// describe an older failure.
std::string Why() {
  return errno ? std::strerror(errno) : "unknown error";
}

}  // namespace

PictureResult WriteFileAtomically(const std::string& fileName, const uint8_t* data, size_t size) {
  using images::Failure;
  switch (KindOfPath(fileName)) {
    case PathKind::Folder:
      return Failure(PictureError::WriteFailed, "cannot write: it is a folder");
    case PathKind::Other:
      return Failure(PictureError::WriteFailed, "cannot write: not a regular file");
    case PathKind::Missing:
    case PathKind::Regular:
      break;
  }
  if (size > kLargestFile) return Failure(PictureError::TooLarge, "more than 2 GB to write");
  // The folder part keeps its slash: "art/cat.pcx" splits into "art/" and "cat.pcx", so the first
  // temporary name is "art/.cat.pcx.glyf-0.tmp".
  const size_t slash = fileName.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "" : fileName.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
  File file;
  std::string temporary;
  for (int attempt = 0; attempt < 100 && !file.IsOpen(); ++attempt) {
    temporary = folder + "." + base + ".glyf-" + std::to_string(attempt) + ".tmp";
    // A name already taken (EEXIST) moves on to the next number, 0 to 99. Another error ends the
    // search at once, since a new number would not cure it.
    errno = 0;
    if (!TryCreate(file, temporary) && errno != EEXIST)
      return Failure(PictureError::WriteFailed, "cannot create a file beside it: " + Why());
  }
  if (!file.IsOpen())
    return Failure(PictureError::WriteFailed, "cannot create a temporary file beside it");
  errno = 0;
  // The size check above keeps this cast from losing bits. A short count is treated as a failure,
  // just like an error.
  const bool written = WriteSome(file, data, uint32_t(size)) == size;
  const std::string writeError = Why();
  Close(file);
  if (!written) {
    RemoveFile(temporary);
    return Failure(PictureError::WriteFailed, "cannot write: " + writeError);
  }
  errno = 0;
  if (!RenameFile(temporary, fileName)) {
    const std::string why = Why();
    RemoveFile(temporary);
    return Failure(PictureError::WriteFailed, "cannot put the file in place: " + why);
  }
  return {};
}

namespace images {

LoadedFile::~LoadedFile() {
  FreeLarge(block);
}

PictureResult ReadWholeFile(const std::string& fileName, LoadedFile& loaded) {
  switch (KindOfPath(fileName)) {
    case PathKind::Missing:
      return Failure(PictureError::Missing, "no such file");
    case PathKind::Folder:
      return Failure(PictureError::Unsupported, "a folder, not a picture file");
    case PathKind::Other:
      return Failure(PictureError::Unsupported, "not a regular file");
    case PathKind::Regular:
      break;
  }
  File file;
  errno = 0;
  if (!TryOpenForRead(file, fileName))
    return Failure(PictureError::Missing, "cannot open: " + Why());
  uint64_t size = 0;
  if (!FileSize(file, size)) {
    Close(file);
    return Failure(PictureError::Missing, "cannot tell its size");
  }
  if (size > kLargestFile) {
    Close(file);
    return Failure(PictureError::TooLarge, "a file of " + std::to_string(size) + " bytes");
  }
  // An empty file still asks for one byte, so a block of 0 afterwards means that memory ran out.
  // The recorded size stays 0.
  AllocLarge(loaded.block, int32_t(size ? size : 1));
  if (loaded.block == 0) {
    Close(file);
    return Failure(PictureError::TooLarge, "a file of " + std::to_string(size) +
                                               " bytes does not fit the emulated PC's memory");
  }
  int32_t done = 0;
  if (size) ReadLarge(file, LargePtr{0, loaded.block}, int32_t(size), done);
  Close(file);
  // The block already belongs to loaded here, so its destructor frees it after this failure too.
  if (uint64_t(done) != size)
    return Failure(PictureError::Truncated, "the file changed while it was read");
  loaded.bytes.size = uint32_t(size);
  loaded.bytes.block = LargePtr{0, loaded.block};
  loaded.bytes.data = ReadBytes(loaded.block, 0, uint32_t(size ? size : 1));
  return {};
}

}  // namespace images
}  // namespace glyf
