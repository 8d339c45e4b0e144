/*
 * Examines a BLF, BMF or DPF font and describes it in report lines, with whatever is wrong in a
 * separate list of problems. CheckFontFile reads the fixed part, takes the glyph data size from
 * it, reads that data as far as it can, and passes the bytes to CheckRecord (BLF and BMF) or
 * CheckDpf. Both get two sizes: the bytes read, which limit what may be looked into, and the bytes
 * the file holds, which decide what is reported as cut short. A damaged font still returns true
 * with problems listed; false means the file could not be opened or read.
 */
#include "tools/glyffont/font_check.h"

#include <algorithm>
#include <bitset>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <glyf/machine/pc.h>
#include "tools/glyffont/input_file.h"
#include "tools/glyffont/sprite_check.h"

namespace glyffont {

namespace {

constexpr size_t kRecordHeader = 15;
// 256 widths and 256 heights of two bytes, 256 offsets of four, then the glyph data size: 2052
// bytes. With the header before them, glyph data starts at byte 2067 of the record.
constexpr size_t kTables = 512 + 512 + 1024 + 4;
constexpr size_t kDpfHeader = 16;

// The most glyph data the library can load in the tool: the emulated PC's memory.
uint64_t MemoryLimit() {
  return machine::ThePc().runtime.ExtendedBytes();
}

// Puts the value together from bytes, low byte first, so the pointer needs no alignment and the
// host's byte order does not matter.
uint16_t U16(const uint8_t* p) {
  return uint16_t(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t* p) {
  // Each byte is widened before its shift: 0x80 shifted by 24 would not fit a signed int.
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The mask keeps the text to two digits, which the buffer of four holds with its end mark: 7 gives
// 07.
std::string Hex2(int code) {
  char b[4];
  std::snprintf(b, sizeof b, "%02X", code & 0xFF);
  return b;
}

// "01-1F 21-7E 80-FF" for the codes set in the table.
std::string Ranges(const std::array<bool, 256>& on) {
  std::string s;
  int count = 0;
  // The loop has no step of its own: an unset code moves c by one, a run moves it past its end.
  for (int c = 0; c < 256;) {
    if (!on[c]) {
      ++c;
      continue;
    }
    int e = c;
    while (e + 1 < 256 && on[e + 1])
      ++e;
    // e is the last code of the run, so both ends count: with 41 to 43 set the result is "3
    // (41-43)".
    count += e - c + 1;
    s += (s.empty() ? "" : " ") + Hex2(c) + (e > c ? "-" + Hex2(e) : "");
    c = e + 1;
  }
  return std::to_string(count) + " (" + (s.empty() ? "none" : s) + ")";
}

std::string ColourList(const std::bitset<256>& colours) {
  std::string s;
  for (int v = 0; v < 256; ++v) {
    if (colours[v]) s += (s.empty() ? "" : " ") + std::to_string(v);
  }
  return s.empty() ? "none" : s;
}

// Bytes outside printable ASCII appear as hex in angle brackets, so 1A becomes <1A> and control
// bytes never reach the terminal.
std::string HeaderText(const uint8_t* h, size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) {
    char b[8];
    if (h[i] >= 0x20 && h[i] < 0x7F) {
      s += char(h[i]);
    } else {
      std::snprintf(b, sizeof b, "<%02X>", h[i]);
      s += b;
    }
  }
  return s;
}

std::string MinMax(const std::array<uint16_t, 256>& v, const std::array<bool, 256>& on) {
  // Both start values lie outside what 16 bits hold, so the first code that is on replaces them;
  // hi still at -1 means that no code was on.
  int lo = 65536, hi = -1;
  for (int c = 0; c < 256; ++c) {
    if (!on[c]) continue;
    lo = std::min<int>(lo, v[c]);
    hi = std::max<int>(hi, v[c]);
  }
  if (hi < 0) return "none";
  return lo == hi ? std::to_string(lo) : std::to_string(lo) + " to " + std::to_string(hi);
}

// bytes: what was read of the record from its position (the fixed part, then at most the
// glyph data); avail: the bytes the file holds from that position on.
void CheckRecord(const std::vector<uint8_t>& bytes, uint64_t avail, FontReport& r) {
  // bytes must hold the header and tables as far as avail reaches, since the copy of the tables is
  // sized by avail and not by the vector.
  const uint8_t* base = bytes.data();
  if (avail < kRecordHeader) {
    r.problems.push_back("header cut short: " + std::to_string(avail) + " of 15 bytes (the " +
                         "library stops with an input/output error)");
    return;
  }
  // Only the last two entries are compared; the three letters are looked at separately below. An
  // unusual header changes the wording of a line but is not a problem.
  static const uint8_t kMagic[5] = {0, 0, 0, 0x1A, 0x08};
  std::string magic(reinterpret_cast<const char*>(base), 3);
  bool standard = std::memcmp(base + 3, kMagic + 3, 2) == 0;
  for (size_t i = 5; i < kRecordHeader; ++i)
    standard = standard && base[i] == 0;
  r.lines.push_back(
      "header: \"" + HeaderText(base, 5) + "\"" +
      (standard ? " + 10 zero bytes" : " (not the usual header; it is not compared)"));
  const char* wanted = r.format == FontFormat::Blf ? "BLF" : "BMF";
  if (magic != wanted && (magic == "BLF" || magic == "BMF")) {
    r.lines.push_back("note: a " + magic + " header read as " + wanted +
                      " (the library reads either without looking)");
  }

  // Tables: a short read keeps whatever the font held before; here that is zeros.
  uint8_t tables[kTables] = {};
  // A record that ends inside the tables is still checked: the missing entries read as zero, so
  // their codes have width 0 and are passed over.
  const size_t got = size_t(std::min<uint64_t>(avail - kRecordHeader, kTables));
  std::memcpy(tables, base + kRecordHeader, got);
  if (got < kTables) {
    r.problems.push_back("tables cut short: " + std::to_string(got) + " of " +
                         std::to_string(kTables) + " bytes (the rest keeps old contents)");
  }
  std::array<uint32_t, 256> offsets{};
  std::array<bool, 256> covered{};
  for (int c = 0; c < 256; ++c) {
    r.widths[c] = U16(tables + 2 * c);
    r.heights[c] = U16(tables + 512 + 2 * c);
    offsets[c] = U32(tables + 1024 + 4 * c);
    // Width 0 marks a code as without a glyph; its height and offset are not looked at after this.
    covered[c] = r.widths[c] != 0;
  }
  const uint32_t dataSize = U32(tables + 2048);
  const size_t dataAt = kRecordHeader + kTables;
  // Counts what the file holds, not what was read, and avoids the unsigned wrap when the record
  // ends before its glyph data.
  const uint64_t present = avail > dataAt ? avail - dataAt : 0;
  r.lines.push_back("tables: widths " + MinMax(r.widths, covered) + ", heights " +
                    MinMax(r.heights, covered));
  r.lines.push_back("glyph data: " + std::to_string(dataSize) + " bytes" +
                    (present > dataSize ? " (" + std::to_string(present - dataSize) +
                                              " more bytes follow the record)"
                                        : ""));
  // The line of covered codes belongs here in the report but is known only after the glyphs are
  // examined, so its place is remembered and it is inserted later.
  const size_t coveredLine = r.lines.size();
  if (present < dataSize) {
    r.problems.push_back("glyph data cut short: " + std::to_string(present) + " of " +
                         std::to_string(dataSize) + " bytes in the file (the library's load " +
                         "fails)");
  }
  // Codes covered, as for every format: those whose glyph has ink, and the space.
  std::array<bool, 256> inked{};
  // The loop below skips the space, so its width alone decides.
  inked[32] = covered[32];
  const uint8_t* data = base + dataAt;
  // Only the glyph data that was read is looked into (none when the claim is more than the
  // library could load).
  const size_t usable =
      bytes.size() > dataAt ? std::min<size_t>(bytes.size() - dataAt, dataSize) : 0;
  // CheckFontFile reads no glyph data beyond this same limit, so usable is 0 then; the offsets and
  // BMF sizes are still checked against the claimed size.
  if (dataSize > MemoryLimit()) {
    r.problems.push_back("glyph data of " + std::to_string(dataSize) + " bytes is more than " +
                         "the emulated PC's " + std::to_string(MemoryLimit() >> 20) +
                         " MiB of memory (the library's load fails)");
  }

  std::bitset<256> colours;
  int parsed = 0, minRows = 1 << 30, maxRows = 0;
  for (int c = 0; c < 256; ++c) {
    // Only drawn characters reach their glyphs: a width and not the space.
    if (!covered[c] || c == 32) continue;
    const std::string code = "code " + Hex2(c) + ": ";
    // An offset equal to the size is past the end too, even for a bitmap without rows.
    if (offsets[c] >= dataSize) {
      r.problems.push_back(code + "glyph offset " + std::to_string(offsets[c]) +
                           " is past the glyph data (" + std::to_string(dataSize) + " bytes)");
      continue;
    }
    if (r.format == FontFormat::Blf) {
      if (offsets[c] >= usable) continue;  // already reported as data cut short
      SpriteInfo info;
      std::string fault;
      // No sprite length is stored, so a sprite may run to the end of the data that was read: with
      // 600 usable bytes and offset 500, room is 100. The check above keeps the subtraction from
      // wrapping.
      const uint32_t room = std::min<uint32_t>(uint32_t(usable), dataSize) - offsets[c];
      if (!CheckSprite(data + offsets[c], room, info, fault)) {
        r.problems.push_back(code + "sprite does not parse: " + fault);
        continue;
      }
      ++parsed;
      inked[c] = info.inkFound;
      colours |= info.colours;
      minRows = std::min(minRows, info.rows);
      maxRows = std::max(maxRows, info.rows);
      // Measures how far ink reaches past the pen advance, not how wide it is: a last ink column
      // of 9 with a width of 8 gives 2.
      if (info.inkFound) r.widestInk = std::max(r.widestInk, info.inkRight + 1 - r.widths[c]);
      r.tallestInk = std::max(r.tallestInk, info.rows);
    } else {
      // 64 bits, because 65535 x 65535 overflows an int and adding the offset can pass 32 bits.
      // The name hides the parameter bytes within this branch.
      const uint64_t bytes = uint64_t(r.widths[c]) * r.heights[c];
      if (offsets[c] + bytes > dataSize) {
        r.problems.push_back(code + "bitmap of " + std::to_string(r.widths[c]) + " x " +
                             std::to_string(r.heights[c]) + " bytes at offset " +
                             std::to_string(offsets[c]) + " passes the end of the glyph data (" +
                             std::to_string(dataSize) + " bytes)");
        continue;
      }
      ++parsed;
      // The bitmap fits the claimed size but may lie partly or wholly beyond what was read; in the
      // latter case the loop does not run and the code counts as without ink.
      const uint64_t end = std::min<uint64_t>(offsets[c] + bytes, usable);
      for (uint64_t i = offsets[c]; i < end; ++i) {
        colours.set(data[i]);
        inked[c] = inked[c] || data[i] != 0;
      }
    }
  }
  r.lines.insert(r.lines.begin() + ptrdiff_t(coveredLine), "codes covered: " + Ranges(inked));
  // Value 0 is transparent in both formats, so it is not listed as a colour.
  colours.reset(0);
  if (r.format == FontFormat::Blf) {
    // The row counts are printed only when a sprite parsed; otherwise minRows still has its start
    // value.
    r.lines.push_back("sprites: " + std::to_string(parsed) + " parse" +
                      (parsed ? ", " + std::to_string(minRows) +
                                    (maxRows > minRows ? " to " + std::to_string(maxRows) : "") +
                                    " rows"
                              : ""));
  } else {
    r.lines.push_back("bitmaps: " + std::to_string(parsed) + " fit in the glyph data");
  }
  r.lines.push_back("colours: " + ColourList(colours));
}

// All cells have one size and no offsets, so everything follows from four header bytes. A cell of
// 12 x 16 has rows of 2 bytes and glyphs of 32; 256 of them make 8192 bytes.
void CheckDpf(const std::vector<uint8_t>& bytes, uint64_t avail, FontReport& r) {
  const uint8_t* base = bytes.data();
  if (avail < kDpfHeader) {
    r.problems.push_back("header cut short: " + std::to_string(avail) + " of 16 bytes (the " +
                         "library stops with an input/output error)");
    return;
  }
  const int width = base[4], height = base[5], first = base[7];
  // The count is one byte, so 0 stands for 256.
  const int count = base[6] == 0 ? 256 : base[6];
  const uint32_t rowSize = uint32_t(width + 7) >> 3;
  const uint32_t glyphSize = uint32_t(height) * rowSize;
  const uint32_t dataSize = glyphSize * uint32_t(count);
  std::array<bool, 256> covered{};
  // The run may pass FF, hence the remainder: first 200 with count 100 covers 200 to 255 and then
  // 0 to 43.
  for (int i = first; i < first + count; ++i) {
    covered[i % 256] = true;
    r.widths[i % 256] = uint16_t(width);
    r.heights[i % 256] = uint16_t(height);
  }
  r.lines.push_back("header: cell " + std::to_string(width) + " x " + std::to_string(height) +
                    ", " + std::to_string(count) + " glyphs from code " + Hex2(first) + ", row " +
                    std::to_string(rowSize) + " byte(s), glyph " + std::to_string(glyphSize) +
                    " bytes");
  r.lines.push_back("glyph data: " + std::to_string(dataSize) + " bytes");
  // Codes covered, as for every format: those whose cell has ink, and the space (only the
  // cells that were read are looked into).
  const uint64_t present = avail - kDpfHeader;
  // The header is known to be complete here, so this cannot wrap; it can be less than dataSize
  // when the file is short.
  const uint64_t readable = bytes.size() - kDpfHeader;
  std::array<bool, 256> inked{};
  for (int i = 0; i < count; ++i) {
    const int code = (first + i) % 256;
    const uint64_t at = uint64_t(i) * glyphSize;
    // Stops at the first byte with ink. For a width of 0 glyphSize is 0 as well, so the body never
    // divides by a rowSize of 0.
    for (uint64_t b = at; b < at + glyphSize && b < readable && !inked[code]; ++b) {
      const int column = int((b - at) % rowSize) * 8;  // bits past the width are not drawn
      // The leftmost pixel is the highest bit. At width 12 the first byte of a row counts whole,
      // while the second has 4 columns left and the mask F0, so stray padding bits do not pass for
      // ink.
      const unsigned used = width - column < 8 ? 0xFFu << (8 - (width - column)) & 0xFFu : 0xFFu;
      inked[code] = (base[kDpfHeader + b] & used) != 0;
    }
  }
  inked[32] = covered[32];
  r.lines.push_back("codes covered: " + Ranges(inked));
  if (width == 0 || height == 0) {
    r.problems.push_back("cell of " + std::to_string(width) + " x " + std::to_string(height) +
                         ": the font draws nothing");
  }
  if (present < dataSize) {
    r.problems.push_back("glyph data cut short: " + std::to_string(present) + " of " +
                         std::to_string(dataSize) + " bytes in the file (the library's load " +
                         "fails)");
  }
  if (first + count > 256) {
    r.lines.push_back("note: the run of codes passes FF and continues at 00");
  }
}

// Only s is lowered, so tail must be given in lower case.
bool EndsWith(const std::string& s, const char* tail) {
  const size_t n = std::strlen(tail);
  if (s.size() < n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != tail[i]) return false;
  }
  return true;
}

}  // namespace

// Takes the names in all lower or all upper case; a mix such as Blf gives nothing.
std::optional<FontFormat> FormatByName(const std::string& name) {
  if (name == "blf" || name == "BLF") return FontFormat::Blf;
  if (name == "bmf" || name == "BMF") return FontFormat::Bmf;
  if (name == "dpf" || name == "DPF") return FontFormat::Dpf;
  return std::nullopt;
}

// The letters at the record's position win over the extension: a .bmf file that starts with BLF is
// taken as BLF. If they cannot be read or are unknown, the extension decides, and the read error
// is dropped.
std::optional<FontFormat> GuessFormat(const std::string& path, uint32_t position) {
  InputFile in;
  std::vector<uint8_t> head;
  std::string error;
  if (in.Open(path, error) && in.ReadAt(position, 3, head, error) && head.size() == 3) {
    if (std::memcmp(head.data(), "BLF", 3) == 0) return FontFormat::Blf;
    if (std::memcmp(head.data(), "BMF", 3) == 0) return FontFormat::Bmf;
    if (std::memcmp(head.data(), "DPF", 3) == 0) return FontFormat::Dpf;
  }
  return FormatByExtension(path);
}

std::optional<FontFormat> FormatByExtension(const std::string& path) {
  if (EndsWith(path, ".blf")) return FontFormat::Blf;
  if (EndsWith(path, ".bmf")) return FontFormat::Bmf;
  if (EndsWith(path, ".dpf")) return FontFormat::Dpf;
  return std::nullopt;
}

bool CheckFontFile(const std::string& path, FontFormat format, uint32_t position,
                   FontReport& report, std::string& error) {
  InputFile in;
  // The report is cleared only after the file opens, so a failed open leaves the caller's old
  // contents in it.
  if (!in.Open(path, error)) return false;
  report = FontReport{};
  report.format = format;
  report.lines.push_back("file: " + path + ", " + std::to_string(in.size()) + " bytes" +
                         (position ? ", record at byte " + std::to_string(position) : ""));
  report.lines.push_back(std::string("format: ") + FormatName(format));
  // A position exactly at the end goes on with 0 bytes available, and the checkers then report a
  // header cut short.
  if (position > in.size()) {
    report.problems.push_back("position " + std::to_string(position) +
                              " is past the end of the file");
    return true;
  }
  const uint64_t avail = in.size() - position;
  std::vector<uint8_t> bytes;
  if (format == FontFormat::Dpf) {
    // The header, then the cells it describes (at most 255 x 32 bytes x 256 cells).
    if (!in.ReadAt(position, kDpfHeader, bytes, error)) return false;
    // A short header skips this step, and CheckDpf reports it from avail.
    if (bytes.size() == kDpfHeader) {
      const uint32_t cells = bytes[6] == 0 ? 256 : bytes[6];
      // Must agree with the row and glyph sizes in CheckDpf, or cells would be missing from its
      // search for ink.
      const uint32_t dataSize = uint32_t(bytes[5]) * ((uint32_t(bytes[4]) + 7) >> 3) * cells;
      std::vector<uint8_t> data;
      if (!in.ReadAt(position + kDpfHeader, dataSize, data, error)) return false;
      bytes.insert(bytes.end(), data.begin(), data.end());
    }
    CheckDpf(bytes, avail, report);
    return true;
  }
  // The header and tables, then the glyph data they claim, as far as the file holds it
  // and the library could load it.
  const size_t fixed = kRecordHeader + kTables;
  if (!in.ReadAt(position, fixed, bytes, error)) return false;
  if (bytes.size() == fixed) {
    // The size is the last field of the tables.
    const uint32_t dataSize = U32(bytes.data() + fixed - 4);
    // A damaged size can claim almost 4 GiB; above the limit nothing more is read, and CheckRecord
    // reports the claim.
    if (dataSize <= MemoryLimit()) {
      std::vector<uint8_t> data;
      if (!in.ReadAt(position + fixed, dataSize, data, error)) return false;
      bytes.insert(bytes.end(), data.begin(), data.end());
    }
  }
  CheckRecord(bytes, avail, report);
  return true;
}

}  // namespace glyffont
