// Helpers of the fault-injection tests: a machine with a given card, the emulated PC's
// resources counted (global blocks, conventional blocks, descriptors) so that a failure
// path can be shown to give back everything it took, a memory surface with guard bytes
// around a view, and font files built byte by byte in a temporary folder.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include <glyf/machine/pc.h>
#include <glyf/vesa/vesa_screen.h>
#include "support/machine_test.h"

namespace glyf::reliability {

using Bytes = std::vector<uint8_t>;

// A fresh machine with the named card profile, the library settings back at false.
inline machine::Pc& MachineWithCard(const std::string& card) {
  machine::Settings s;
  s.card = card;
  DisableLinearBuffer = false;
  ForceBiosWindow = false;
  return test::FreshMachine(s);
}

// What the emulated PC has handed out. The selectors of real-mode segments (DPMI 0002h)
// are not counted: the host makes one per segment, never freed, and gives it again.
struct Resources {
  size_t globalBlocks = 0;
  size_t conventionalBlocks = 0;
  size_t descriptors = 0;
  bool operator==(const Resources&) const = default;
};

inline Resources Count(machine::Pc& pc) {
  Resources r;
  r.globalBlocks = pc.runtime.GlobalBlockCount();
  r.conventionalBlocks = pc.runtime.ConventionalBlockCount();
  for (int i = 0; i < machine::DescriptorTable::kCount; ++i) {
    const uint16_t selector = machine::DescriptorTable::SelectorOf(i);
    bool segment = false;
    for (const auto& [seg, sel] : pc.segmentSelectors)
      segment = segment || sel == selector;
    r.descriptors += pc.descriptors.InUse(selector) && !segment;
  }
  return r;
}

inline std::ostream& operator<<(std::ostream& out, const Resources& r) {
  return out << r.globalBlocks << " global blocks, " << r.conventionalBlocks
             << " conventional blocks, " << r.descriptors << " descriptors";
}

// A temporary folder for font files, removed with its owner.
class TempFolder {
 public:
  TempFolder() {
    path_ = std::filesystem::path(testing::TempDir()) /
            ("reliability-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string Write(const std::string& name, const Bytes& bytes) const {
    const std::string file = (path_ / name).string();
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return file;
  }

 private:
  static inline int counter_ = 0;
  std::filesystem::path path_;
};

inline void PutU16(Bytes& b, size_t at, uint16_t v) {
  b[at] = uint8_t(v);
  b[at + 1] = uint8_t(v >> 8);
}
inline void PutU32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i)
    b[at + i] = uint8_t(v >> (8 * i));
}

// Offsets of a BLF/BMF font record's fields.
constexpr size_t kWidthsAt = 15, kHeightsAt = 527, kOffsetsAt = 1039, kSizeAt = 2063,
                 kGlyphsAt = 2067;

// A font record whose code 'A' is a glyph of width x height opaque pixels of value 3, as a
// sprite (BLF) or a bitmap (BMF), followed by padding bytes up to glyphDataSize (which may
// make the glyph data larger than one 64 KB piece).
inline Bytes FontRecord(bool sprite, uint16_t width, uint16_t height, uint32_t glyphDataSize) {
  Bytes glyph;
  if (sprite) {
    glyph.resize(8 + 2 * height);
    PutU16(glyph, 4, uint16_t(width - 1));
    PutU16(glyph, 6, uint16_t(height - 1));
    for (uint16_t r = 0; r < height; ++r) {
      PutU16(glyph, 8 + 2 * r, uint16_t(glyph.size() - 8));
      glyph.insert(glyph.end(), {1, 0, 0, uint8_t(width), uint8_t(width >> 8)});
      glyph.insert(glyph.end(), width, 3);
    }
  } else {
    glyph.assign(size_t(width) * height, 3);
  }
  if (glyph.size() > glyphDataSize) glyphDataSize = uint32_t(glyph.size());
  Bytes b(kGlyphsAt, 0);
  const char* magic = sprite ? "BLF" : "BMF";
  for (int i = 0; i < 3; ++i)
    b[i] = uint8_t(magic[i]);
  b[3] = 0x1A;
  b[4] = 0x08;
  PutU16(b, kWidthsAt + 2 * 'A', width);
  PutU16(b, kHeightsAt + 2 * 'A', height);
  PutU32(b, kOffsetsAt + 4 * 'A', 0);
  PutU32(b, kSizeAt, glyphDataSize);
  b.resize(kGlyphsAt + glyphDataSize, 0);
  std::copy(glyph.begin(), glyph.end(), b.begin() + kGlyphsAt);
  return b;
}

// A DPF font of count cells (0 = 256) of width x height from code first, every bit set.
inline Bytes DpfFile(uint8_t width, uint8_t height, uint8_t count, uint8_t first) {
  Bytes b(16, 0);
  b[4] = width;
  b[5] = height;
  b[6] = count;
  b[7] = first;
  const size_t glyphs = count == 0 ? 256 : count;
  b.resize(16 + glyphs * height * ((width + 7) / 8), 0xFF);
  return b;
}

}  // namespace glyf::reliability
