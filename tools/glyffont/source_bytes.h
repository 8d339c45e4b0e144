// Whole source files as bytes, read with a bound on their size, and gzip streams unpacked
// through zlib with the same bound, so that a hostile file cannot make the tool hold more.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace glyffont {

// Reads a regular file of at most limit bytes; false with a one-line reason.
bool ReadSourceBytes(const std::string& path, size_t limit, std::vector<uint8_t>& bytes,
                     std::string& error);

// True when bytes start with the gzip signature (1Fh 8Bh).
bool IsGzip(const std::vector<uint8_t>& bytes);

// Unpacks a gzip stream (members one after another, as gzip allows) of at most limit bytes
// once unpacked; false with a one-line reason (not gzip, damaged, cut short, too big).
bool Gunzip(const std::vector<uint8_t>& packed, size_t limit, std::vector<uint8_t>& out,
            std::string& error);

}  // namespace glyffont
