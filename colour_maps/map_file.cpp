/*
 * Loads and saves a map as its raw bytes, turning each failure into a reason. Loading goes through
 * a separate buffer and touches the map only once the size and the count read both match.
 */
#include <glyf/colour_maps/map_file.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include <glyf/images/picture_file.h>
#include <glyf/platform/files.h>

namespace glyf {

namespace {

MapFileResult Refused(std::string reason) {
  return MapFileResult{false, std::move(reason)};
}

}  // namespace

MapFileResult LoadColourMap(const std::string& fileName, ColourMap& map) {
  switch (KindOfPath(fileName)) {
    case PathKind::Missing:
      return Refused("no such file");
    case PathKind::Folder:
      return Refused("a folder, not a colour map");
    case PathKind::Other:
      return Refused("not a regular file");
    case PathKind::Regular:
      break;
  }
  if (!map.Valid()) return Refused("no memory for the map");
  File file;
  // Cleared so that an error left by an earlier call is not reported as the cause of this one.
  errno = 0;
  if (!TryOpenForRead(file, fileName))
    return Refused(std::string("cannot open: ") + (errno ? std::strerror(errno) : "unknown error"));
  uint64_t size = 0;
  const bool sized = FileSize(file, size);
  std::vector<uint8_t> bytes;
  uint32_t got = 0;
  if (sized && size == ColourMap::kSize) {
    // One byte more than a map: a file that grew since it was measured is refused too.
    bytes.resize(ColourMap::kSize + 1);
    got = ReadSome(file, bytes.data(), ColourMap::kSize + 1);
  }
  // Closed before the checks below, so the refusals need no close of their own.
  Close(file);
  if (!sized) return Refused("cannot tell the file's size");
  // The count read is reported when the measured size was right: a file that grew gives 65537, a
  // short read its smaller count.
  if (size != ColourMap::kSize || got != ColourMap::kSize)
    return Refused("a colour map is 65536 bytes; this file has " +
                   std::to_string(size == ColourMap::kSize ? got : size));
  // Bytes() is not null here, since Valid() was checked before the file was opened.
  std::memcpy(map.Bytes(), bytes.data(), ColourMap::kSize);
  return {};
}

MapFileResult SaveColourMap(const std::string& fileName, const ColourMap& map) {
  const uint8_t* bytes = map.Bytes();
  if (!bytes) return Refused("the map has no memory");
  PictureResult r = WriteFileAtomically(fileName, bytes, ColourMap::kSize);
  if (!r) return Refused(r.reason);
  return {};
}

}  // namespace glyf
