// The font tool's sfnt table directory check on arbitrary files.
//
// Input: the whole file. Findings: an AddressSanitizer report (a read outside the file's
// bytes or the check's own buffers), a check of a single font (not a collection) whose
// verdict differs from reading the directory record by record here, or a reason given for
// a file that is not an sfnt.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/glyffont/sfnt_directory.h"

namespace {

uint32_t Be32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// True when every table of the single font's directory lies inside the file.
bool Whole(const uint8_t* data, size_t size) {
  if (size < 12) return false;
  const size_t tables = size_t(data[4]) << 8 | data[5];
  if (12 + 16 * tables > size) return false;
  for (size_t i = 0; i < tables; ++i) {
    const uint8_t* r = data + 12 + 16 * i;
    if (uint64_t(Be32(r + 8)) + Be32(r + 12) > size) return false;
  }
  return true;
}

void WriteSeeds() {
  const char* folder = std::getenv("GLYF_FUZZ_SEEDS");
  if (!folder) return;
  static const uint8_t kFont[] = {0, 1, 0, 0, 0, 1, 0, 0,  0, 0, 0, 0, 'g', 'l', 'y', 'f',
                                  0, 0, 0, 0, 0, 0, 0, 28, 0, 0, 0, 4, 1,   2,   3,   4};
  static const uint8_t kCollection[] = {'t', 't', 'c', 'f', 0,   1,   0, 0, 0, 0, 0, 1, 0, 0,
                                        0,   16,  'O', 'T', 'T', 'O', 0, 0, 0, 0, 0, 0, 0, 0};
  const struct {
    const char* name;
    const uint8_t* bytes;
    size_t size;
  } seeds[] = {{"font", kFont, sizeof kFont},
               {"font-cut", kFont, sizeof kFont - 1},
               {"collection", kCollection, sizeof kCollection}};
  for (const auto& s : seeds) {
    const std::string path = std::string(folder) + "/seed-" + s.name;
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
      std::fwrite(s.bytes, 1, s.size, f);
      std::fclose(f);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool seeded = (WriteSeeds(), true);
  (void)seeded;
  const glyffont::SfntCheck check = glyffont::CheckSfntDirectory(
      [&](uint64_t at, void* buffer, size_t count) -> size_t {
        if (at >= size) return 0;
        const size_t n = count < size - at ? count : size_t(size - at);
        std::memcpy(buffer, data + at, n);
        return n;
      },
      size);
  if (!check.sfnt && !check.cut.empty()) std::abort();
  const bool collection = size >= 4 && std::memcmp(data, "ttcf", 4) == 0;
  if (check.sfnt && !collection && check.cut.empty() != Whole(data, size)) std::abort();
  return 0;
}
