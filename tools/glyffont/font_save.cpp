#include "tools/glyffont/font_save.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "tools/glyffont/output_file.h"

namespace glyffont {

namespace {

bool SaveDpf(const FontImage& image, const std::string& path, std::string& error) {
  OutputFile out(path);
  const std::vector<uint8_t> bytes = DpfFileBytes(image);
  std::FILE* f = std::fopen(out.temporary().c_str(), "wb");
  if (!f) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  const int savedErrno = errno;
  if (std::fclose(f) != 0 || !written) {
    error = "cannot write " + path + ": " + std::strerror(written ? errno : savedErrno);
    return false;
  }
  return out.Commit(error);
}

}  // namespace

bool SaveFontImage(const FontImage& image, const std::string& path, std::string& error) {
  if (image.format == FontFormat::Dpf) return SaveDpf(image, path, error);
  error = "writing BLF and BMF files needs the library's fonts";
  return false;
}

}  // namespace glyffont
