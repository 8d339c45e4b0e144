/*
 * Loads a font file into memory and unpacks gzip data, both under a byte limit set by the caller.
 * Each works in 64 KiB pieces and tests the limit before appending a piece, so the output never
 * grows past it. Failures return false with a reason, and the output may then hold part of the
 * data.
 */
#include "tools/glyffont/source_bytes.h"

#include <sys/stat.h>
#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace glyffont {

bool ReadSourceBytes(const std::string& path, size_t limit, std::vector<uint8_t>& bytes,
                     std::string& error) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    error = "cannot open source font " + path + ": " + std::strerror(errno);
    return false;
  }
  // Tested before opening, since opening a pipe for reading could block; stat follows links, so a
  // link to a regular file is accepted.
  if (!S_ISREG(st.st_mode)) {
    error = "source font " + path + " is not a regular file";
    return false;
  }
  if (uint64_t(st.st_size) > limit) {
    error = "source font " + path + " is larger than " + std::to_string(limit >> 20) + " MiB";
    return false;
  }
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    error = "cannot open source font " + path + ": " + std::strerror(errno);
    return false;
  }
  bytes.clear();
  uint8_t buffer[65536];
  size_t got = 0;
  bool tooBig = false;
  while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
    // Repeats the size test on the bytes really read, as the file may have grown since stat;
    // exactly limit bytes are accepted.
    if (bytes.size() + got > limit) {
      tooBig = true;
      break;
    }
    bytes.insert(bytes.end(), buffer, buffer + got);
  }
  // Has to be read before fclose, which ends the stream's life.
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (tooBig) {
    error = "source font " + path + " is larger than " + std::to_string(limit >> 20) + " MiB";
    return false;
  }
  if (failed) {
    error = "cannot read source font " + path;
    return false;
  }
  return true;
}

bool IsGzip(const std::vector<uint8_t>& bytes) {
  return bytes.size() >= 2 && bytes[0] == 0x1F && bytes[1] == 0x8B;
}

bool Gunzip(const std::vector<uint8_t>& packed, size_t limit, std::vector<uint8_t>& out,
            std::string& error) {
  out.clear();
  if (!IsGzip(packed)) {
    error = "not a gzip stream";
    return false;
  }
  z_stream z{};
  // Adding 16 makes zlib expect a gzip header and trailer, with the largest window.
  if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) {
    error = "cannot start zlib";
    return false;
  }
  z.next_in = const_cast<Bytef*>(packed.data());
  z.avail_in = uInt(packed.size());
  uint8_t buffer[65536];
  int status = Z_OK;
  while (true) {
    z.next_out = buffer;
    z.avail_out = sizeof buffer;
    status = inflate(&z, Z_NO_FLUSH);
    const size_t got = sizeof buffer - z.avail_out;
    // Tested after each piece, so a small input that expands enormously stops within one buffer of
    // the limit.
    if (out.size() + got > limit) {
      inflateEnd(&z);
      error = "it unpacks to more than " + std::to_string(limit >> 20) + " MiB";
      return false;
    }
    out.insert(out.end(), buffer, buffer + got);
    if (status == Z_STREAM_END) {
      // Another member may follow; anything else after the stream is not gzip.
      if (z.avail_in >= 2 && z.next_in[0] == 0x1F && z.next_in[1] == 0x8B) {
        // The reset keeps the input position, so the next member is read from where this one ended
        // and its output is appended.
        if (inflateReset(&z) != Z_OK) break;
        continue;
      }
      break;
    }
    if (status != Z_OK) break;
    // Input used up and nothing produced means the end is missing. If output did come, another
    // round is needed, as zlib may still hold more.
    if (z.avail_in == 0 && got == 0) {
      status = Z_BUF_ERROR;
      break;
    }
  }
  inflateEnd(&z);
  // Z_BUF_ERROR, set above or returned by inflate when it can make no progress, tells a short
  // stream from a corrupt one.
  if (status != Z_STREAM_END) {
    error = status == Z_BUF_ERROR ? "its gzip stream is cut short" : "its gzip stream is damaged";
    return false;
  }
  return true;
}

}  // namespace glyffont
