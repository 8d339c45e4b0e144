// The run-length packers and unpackers; the streams are described in packers.h.
#include <glyf/screen/packers.h>

#include <cstring>

#include <glyf/platform/runtime.h>

namespace glyf {

namespace {

// The most a 16-bit count field can hold; a longer run is split over several items.
constexpr uint32_t kMaxLongCount = 65535;

// Bytes from ptr to the end of its block (0 when there are none), at most cap.
uint32_t RoomFrom(LargePtr ptr, uint64_t cap) {
  if (ptr.selector == 0 || !SelectorValid(ptr.selector)) return 0;
  uint32_t limit = SegmentLimit(ptr.selector);
  if (ptr.offset > limit) return 0;
  // The limit is the last valid offset, hence + 1: limit 99 and offset 90 leave 10 bytes. In 32
  // bits, a limit of FFFFFFFFh with offset 0 would wrap to 0.
  uint64_t room = uint64_t(limit) - ptr.offset + 1;
  return uint32_t(room < cap ? room : cap);
}

// A source range resolved once and read with bounds checks.
struct Input {
  // Stays null when size is 0; the readers test the size before they use it.
  const uint8_t* data = nullptr;
  uint32_t size = 0;
  // Never exceeds size, so size - at cannot wrap.
  uint32_t at = 0;
  Input(LargePtr ptr, uint64_t cap) {
    size = RoomFrom(ptr, cap);
    if (size) data = ReadBytes(ptr.selector, ptr.offset, size);
  }
  uint32_t left() const { return size - at; }
  bool Byte(uint8_t& v) {
    if (at >= size) return false;
    v = data[at++];
    return true;
  }
  // Low byte first. With a single byte left it fails and consumes nothing.
  bool Word(uint16_t& v) {
    if (size - at < 2) return false;
    v = uint16_t(data[at] | (data[at + 1] << 8));
    at += 2;
    return true;
  }
};

// A destination range resolved once and written with bounds checks.
struct Output {
  uint8_t* data = nullptr;
  uint32_t size = 0;
  uint32_t at = 0;
  // readsBack asks for memory that can be read as well as written, which UnpackPlaneRuns needs
  // because it ORs bits into the bytes already there.
  Output(LargePtr ptr, uint64_t cap, bool readsBack = false) {
    size = RoomFrom(ptr, cap);
    if (size)
      data = readsBack ? ReadWriteBytes(ptr.selector, ptr.offset, size)
                       : WriteBytes(ptr.selector, ptr.offset, size);
  }
  uint32_t left() const { return size - at; }
  // Writes all of bytes, or nothing when they do not fit.
  bool Put(const uint8_t* bytes, uint32_t n) {
    if (left() < n) return false;
    std::memcpy(data + at, bytes, n);
    at += n;
    return true;
  }
  // Writes value count times, cut where the range ends.
  void Repeat(uint8_t value, uint32_t count) {
    uint32_t n = count < left() ? count : left();
    std::memset(data + at, value, n);
    at += n;
  }
  // Writes the low byte first. If the range ends in the middle of a word, only its low byte is
  // stored.
  void RepeatWord(uint16_t value, uint32_t count) {
    for (uint32_t i = 0; i < count && at < size; ++i) {
      data[at++] = uint8_t(value);
      if (at < size) data[at++] = uint8_t(value >> 8);
    }
  }
  void Copy(const uint8_t* bytes, uint32_t count) {
    uint32_t n = count < left() ? count : left();
    std::memcpy(data + at, bytes, n);
    at += n;
  }
};

// The bytes from a destination pointer to destEnd: 0 when destEnd is not above it.
uint64_t UpTo(LargePtr dest, uint32_t destEnd) {
  // The end is exclusive: offset 10 and end 14 give 4 bytes. The packers use this for their source
  // range too.
  return destEnd > dest.offset ? destEnd - dest.offset : 0;
}

}  // namespace

// Scans greedily, trying a byte run, then a word run, then a single byte. e2 and e1 mark byte runs
// with 8-bit and 16-bit counts, e4 and e3 the same for words. The unpacker must be given the same
// four values, and they must differ from each other, since it tests them in turn and takes the
// first match.
void PackEscapeRuns(LargePtr source, LargePtr dest, uint32_t sourceEnd, uint8_t e1, uint8_t e2,
                    uint8_t e3, uint8_t e4, uint16_t& packedSize) {
  Input in(source, UpTo(source, sourceEnd));
  Output out(dest, uint64_t(in.size) * 3);  // an escaped single byte takes 3
  const uint8_t* s = in.data;
  uint32_t p = 0;
  const uint32_t end = in.size;
  while (p < end) {
    const uint32_t remain = end - p;
    uint8_t item[5];
    uint32_t itemSize;
    uint32_t taken;
    if (remain >= 5 && s[p + 1] == s[p] && s[p + 2] == s[p] && s[p + 3] == s[p]) {
      // Four equal bytes are already matched. The test also wants a fifth byte left, so four equal
      // bytes that end the source go out one by one.
      uint32_t n = 4;
      while (p + n < end && n < kMaxLongCount && s[p + n] == s[p])
        ++n;
      if (n <= 255) {
        item[0] = e2, item[1] = uint8_t(n), item[2] = s[p], itemSize = 3;
      } else {
        // The count goes low byte first: 300 equal bytes become e1, 2Ch, 01h, value.
        item[0] = e1, item[1] = uint8_t(n), item[2] = uint8_t(n >> 8), item[3] = s[p];
        itemSize = 4;
      }
      taken = n;
    } else if (remain >= 7 && s[p + 2] == s[p] && s[p + 3] == s[p + 1] && s[p + 4] == s[p] &&
               s[p + 5] == s[p + 1]) {
      // Three equal words are already matched: 1 2 1 2 1 2 9 gives e4, 3, 1, 2 and takes 6 bytes,
      // leaving the 9 for the next round.
      uint32_t n = 3;  // words
      while (end - (p + 2 * n) >= 2 && n < kMaxLongCount && s[p + 2 * n] == s[p] &&
             s[p + 2 * n + 1] == s[p + 1])
        ++n;
      if (n <= 255) {
        item[0] = e4, item[1] = uint8_t(n), item[2] = s[p], item[3] = s[p + 1], itemSize = 4;
      } else {
        item[0] = e3, item[1] = uint8_t(n), item[2] = uint8_t(n >> 8), item[3] = s[p];
        item[4] = s[p + 1];
        itemSize = 5;
      }
      taken = 2 * n;
    } else {
      const uint8_t b = s[p];
      if (b == e1 || b == e2 || b == e3 || b == e4) {
        // A plain byte equal to an escape value would be read back as the start of an item, so it
        // is sent as a run of one.
        item[0] = e2, item[1] = 1, item[2] = b, itemSize = 3;
      } else {
        item[0] = b, itemSize = 1;
      }
      taken = 1;
    }
    // p moves on only after the item is stored whole, so the output never ends inside an item.
    if (!out.Put(item, itemSize)) break;
    p += taken;
  }
  // The result has 16 bits, so it is the full size only up to 65535 bytes.
  packedSize = uint16_t(out.at);
}

void UnpackEscapeRuns(LargePtr source, LargePtr dest, uint32_t destEnd, uint8_t e1, uint8_t e2,
                      uint8_t e3, uint8_t e4, uint16_t& consumed) {
  // No source end is passed in, so only the end of the source's block bounds the reading; normally
  // the filled destination ends the loop.
  Input in(source, UINT64_MAX);
  Output out(dest, UpTo(dest, destEnd));
  uint8_t c;
  // The room is tested first, so no source byte is consumed once the destination is full.
  while (out.left() > 0 && in.Byte(c)) {
    uint16_t count = 0, word = 0;
    uint8_t value = 0, shortCount = 0;
    if (c == e1) {
      // An item cut off by the end of the source writes nothing, but the bytes already read from
      // it still count as consumed.
      if (!in.Word(count) || !in.Byte(value)) break;
      out.Repeat(value, count);
    } else if (c == e2) {
      if (!in.Byte(shortCount) || !in.Byte(value)) break;
      out.Repeat(value, shortCount);
    } else if (c == e3) {
      if (!in.Word(count) || !in.Word(word)) break;
      out.RepeatWord(word, count);
    } else if (c == e4) {
      if (!in.Byte(shortCount) || !in.Word(word)) break;
      out.RepeatWord(word, shortCount);
    } else {
      out.Repeat(c, 1);
    }
  }
  consumed = uint16_t(in.at);
}

void PackPcxRuns(LargePtr source, LargePtr dest, uint32_t sourceEnd, uint16_t& packedSize) {
  Input in(source, UpTo(source, sourceEnd));
  Output out(dest, uint64_t(in.size) * 2);  // a lone byte of C0h or more takes 2
  const uint8_t* s = in.data;
  uint32_t p = 0;
  while (p < in.size) {
    uint32_t n = 1;
    // The count shares its byte with the two marker bits, which leaves six bits, so 63 at most.
    while (n < 63 && p + n < in.size && s[p + n] == s[p])
      ++n;
    uint8_t item[2] = {uint8_t(0xC0 + n), s[p]};
    // Five bytes of 07h become C5h 07h and a lone 07h stays as it is. A lone C8h becomes C1h C8h,
    // because the unpacker would take it for a count.
    bool fits = (n > 1 || s[p] >= 0xC0) ? out.Put(item, 2) : out.Put(s + p, 1);
    if (!fits) break;
    p += n;
  }
  packedSize = uint16_t(out.at);
}

void UnpackPcxRuns(LargePtr source, LargePtr dest, uint32_t destEnd, uint16_t& consumed) {
  Input in(source, UINT64_MAX);
  Output out(dest, UpTo(dest, destEnd));
  uint8_t c, value;
  while (out.left() > 0 && in.Byte(c)) {
    if (c >= 0xC0) {
      if (!in.Byte(value)) break;
      // C0h carries a count of 0: it uses up two source bytes and writes nothing.
      out.Repeat(value, c & 0x3F);
    } else {
      out.Repeat(c, 1);
    }
  }
  consumed = uint16_t(in.at);
}

namespace {

// Decodes one control-byte item, handing each decoded run to emit as (bytes, count,
// repeated); false when the source ends inside the item.
template <typename Emit>
bool ControlItem(Input& in, Emit emit) {
  uint8_t c;
  if (!in.Byte(c)) return false;
  // 0 to 7Fh announces c + 1 literal bytes, so 02h is followed by three. If the source ends early,
  // those present are still emitted before the item is reported as incomplete.
  if (c <= 0x7F) {
    uint32_t n = uint32_t(c) + 1;
    uint32_t have = n < in.left() ? n : in.left();
    emit(in.data + in.at, have, false);
    in.at += have;
    return have == n;
  }
  uint8_t value;
  if (!in.Byte(value)) return false;
  // 80h to FFh repeats the next byte 257 - c times: FEh gives 3, 80h gives 129.
  emit(&value, 257 - uint32_t(c), true);
  return true;
}

}  // namespace

void UnpackByteRuns(LargePtr source, LargePtr dest, uint32_t destEnd, uint16_t& consumed) {
  Input in(source, UINT64_MAX);
  Output out(dest, UpTo(dest, destEnd));
  while (out.left() > 0) {
    // An item that overruns destEnd is cut by Repeat or Copy, yet its source bytes are consumed in
    // full.
    bool whole = ControlItem(in, [&](const uint8_t* bytes, uint32_t n, bool repeated) {
      if (repeated)
        out.Repeat(bytes[0], n);
      else
        out.Copy(bytes, n);
    });
    if (!whole) break;
  }
  consumed = uint16_t(in.at);
}

// Decodes eight bit planes stored one after another, lowest bit first, each covering the whole
// destination with one bit per pixel. Bits are only ever set, so the destination must be zeroed
// beforehand for the pixels to equal the decoded values.
void UnpackPlaneRuns(LargePtr source, LargePtr dest, uint32_t destEnd, uint16_t& consumed) {
  Input in(source, UINT64_MAX);
  Output out(dest, UpTo(dest, destEnd), true);
  bool ended = false;
  for (uint32_t plane = 0; plane < 8 && !ended; ++plane) {
    const uint8_t mask = uint8_t(1u << plane);
    uint32_t pixel = 0;
    // Each decoded byte covers 8 pixels; those past destEnd are dropped.
    auto put = [&](uint8_t bits) {
      // The top bit is the leftmost pixel: A0h in plane 1 ORs 2 into pixels 0 and 2 of its group.
      for (uint32_t b = 0; b < 8 && pixel < out.size; ++b, ++pixel)
        if (bits & (0x80u >> b)) out.data[pixel] |= mask;
    };
    while (pixel < out.size) {
      bool whole = ControlItem(in, [&](const uint8_t* bytes, uint32_t n, bool repeated) {
        // Stops at the end of the plane and drops the rest of the item, so a run never carries
        // over into the next plane. A zero byte can take pixel past out.size, hence the < tests.
        for (uint32_t i = 0; i < n && pixel < out.size; ++i) {
          uint8_t bits = repeated ? bytes[0] : bytes[i];
          if (bits == 0)
            pixel += 8;  // a 0 byte just moves 8 pixels on
          else
            put(bits);
        }
      });
      if (!whole) {
        // break leaves only this plane's loop; the flag stops the remaining planes as well.
        ended = true;
        break;
      }
    }
  }
  consumed = uint16_t(in.at);
}

}  // namespace glyf
