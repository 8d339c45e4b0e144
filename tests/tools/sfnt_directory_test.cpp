// The sfnt table directory against the file's size, on small files made byte by byte.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tools/glyffont/sfnt_directory.h"

namespace glyffont {
namespace {

using Bytes = std::vector<uint8_t>;

void Be32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i)
    b[at + i] = uint8_t(v >> (24 - 8 * i));
}

// An offset table at `at` with one record per (offset, length), tags 'ta00', 'ta01', ...
void PutFont(Bytes& b, size_t at, const std::vector<std::pair<uint32_t, uint32_t>>& tables) {
  // The file only ever grows here, by 12 bytes of header and 16 for each record, so putting a font
  // in never drops bytes already there.
  if (b.size() < at + 12 + 16 * tables.size()) b.resize(at + 12 + 16 * tables.size());
  Be32(b, at, 0x00010000);
  b[at + 4] = uint8_t(tables.size() >> 8);
  b[at + 5] = uint8_t(tables.size());
  for (size_t i = 0; i < tables.size(); ++i) {
    const size_t r = at + 12 + 16 * i;
    std::memcpy(&b[r], "ta0", 3);
    b[r + 3] = uint8_t('0' + i);
    // Offsets count from the start of the file, not from `at`: the second font of the collection
    // below sits at 60 and its table {60, 100} reaches 160.
    Be32(b, r + 8, tables[i].first);
    Be32(b, r + 12, tables[i].second);
  }
}

SfntCheck Check(const Bytes& b) {
  return CheckSfntDirectory(
      [&](uint64_t at, void* buffer, size_t count) -> size_t {
        if (at >= b.size()) return 0;
        const size_t n = std::min<size_t>(count, b.size() - at);
        std::memcpy(buffer, b.data() + at, n);
        return n;
      },
      b.size());
}

TEST(SfntDirectory, TablesPastTheEndAreCutShort) {
  struct Case {
    const char* name;
    Bytes file;
    bool sfnt;
    const char* cut;  // the start of the reason, or "" when whole
  };
  Bytes whole;
  // Two records end the directory at 12 + 2 * 16 = 44, so the tables fill bytes 44 to 53 and 54 to
  // 59, and a file of 60 bytes is just whole.
  PutFont(whole, 0, {{44, 10}, {54, 6}});
  whole.resize(60);
  Bytes lastTable(whole.begin(), whole.end() - 1);
  Bytes directory = whole;
  directory.resize(30);
  Bytes otto = whole;
  std::memcpy(otto.data(), "OTTO", 4);
  // Both tables now run past byte 50; the reason expected is the first one's, 44 + 10 = 54.
  otto.resize(50);
  Bytes wrap;  // offset + length past 4 GB: no wrap-around to a small end
  // The true end is 4294967312; in 32 bits the sum would be 16, inside this file of 28 bytes.
  PutFont(wrap, 0, {{0xFFFFFFF0u, 0x20}});
  Bytes collection(12 + 8, 0);
  std::memcpy(collection.data(), "ttcf", 4);
  Be32(collection, 8, 2);
  Be32(collection, 12, 20);
  Be32(collection, 16, 60);
  // This font's table ends at byte 28, within the file, so the cut shows only when the list's
  // second entry is followed too.
  PutFont(collection, 20, {{20, 8}});
  PutFont(collection, 60, {{60, 100}});
  Bytes fontList(12, 0);
  std::memcpy(fontList.data(), "ttcf", 4);
  // At four bytes an entry this list takes 2^32 bytes, which is 0 in 32 bits and would seem to
  // fit.
  Be32(fontList, 8, 0x40000000);
  Bytes empty;
  PutFont(empty, 0, {});
  const Case cases[] = {
      {"whole", whole, true, ""},
      {"no tables", empty, true, ""},
      {"last table one byte short", lastTable, true, "its table 'ta01' reaches byte 60"},
      {"directory cut", directory, true, "its directory of 2 tables ends at byte 44"},
      {"OpenType cut", otto, true, "its table 'ta00' reaches byte 54"},
      {"offset and length past 4 GB", wrap, true, "its table 'ta00' reaches byte 4294967312"},
      {"collection, second font cut", collection, true, "its table 'ta00' reaches byte 160"},
      {"collection list past the end", fontList, true, "its list of 1073741824 fonts"},
      {"header alone", Bytes(whole.begin(), whole.begin() + 8), true, "its table directory"},
      {"not an sfnt", Bytes{'B', 'L', 'F', 0x1A, 8, 0, 0, 0, 0, 0, 0, 0}, false, ""},
      {"three bytes", Bytes{0, 1, 0}, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SfntCheck check = Check(c.file);
    EXPECT_EQ(check.sfnt, c.sfnt);
    // An empty string is a prefix of every string, so the whole files need the exact comparison
    // below.
    if (*c.cut) {
      EXPECT_EQ(check.cut.rfind(c.cut, 0), 0u) << check.cut;
    } else {
      EXPECT_EQ(check.cut, "");
    }
  }
}

}  // namespace
}  // namespace glyffont
