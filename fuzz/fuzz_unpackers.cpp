// The run-length packers and unpackers on arbitrary streams and bounds.
//
// Input: control values, then the payload (a packed stream for the unpackers, the bytes to
// pack for the packers).
//   uint8  op         op % 8: 0 UnpackEscapeRuns, 1 UnpackPcxRuns, 2 UnpackByteRuns,
//                     3 UnpackPlaneRuns, 4 PackEscapeRuns and back, 5 PackPcxRuns and back,
//                     6 PackEscapeRuns into a small block, 7 PackPcxRuns into a small block
//   uint8  flags      bit 0: the payload sits at the end of its pages (else in a block of
//                     exactly its size); bit 1: destEnd (or sourceEnd) taken as it comes
//   uint8  e1..e4     the escape bytes
//   uint16 length     bytes the destination may take (op 6 and 7: the size of the block)
//   uint32 end        destEnd or sourceEnd when flag bit 1 is set
//   uint16 skip       the stream starts skip % (size + 2) bytes into the payload
//
// Findings: a protection fault or AddressSanitizer report, a changed guard byte, an
// unpacker's output or consumed count that differs from the decoding of the stream item by
// item (below), a packed stream that does not give its source back.
//
// The reference decoding writes every run whole but stops at the destination's end, and
// stops at an item whose fields the stream does not hold, after taking the fields it does
// hold (a control byte's literal bytes are copied as far as they go).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include <glyf/screen/packers.h>
#include "fuzz/reliability_support.h"

namespace glyf::fuzzing {
namespace {

constexpr uint32_t kGuard = 16;       // guard bytes before the destination
constexpr uint8_t kUntouched = 0xA5;  // what the destination holds before an unpacker runs

struct Decoded {
  Bytes out;
  uint32_t consumed = 0;
};

// Reads the stream's fields one by one; a field the stream does not wholly hold is not taken.
struct Stream {
  const Bytes& s;
  uint32_t at = 0;
  bool Byte(uint32_t& v) {
    if (at >= s.size()) return false;
    v = s[at++];
    return true;
  }
  bool Word(uint32_t& v) {
    if (s.size() - at < 2) return false;
    v = uint32_t(s[at]) | uint32_t(s[at + 1]) << 8;
    at += 2;
    return true;
  }
};

void Repeat(Bytes& out, size_t limit, uint8_t value, uint32_t count) {
  for (uint32_t i = 0; i < count && out.size() < limit; ++i)
    out.push_back(value);
}

void RepeatWord(Bytes& out, size_t limit, uint32_t word, uint32_t count) {
  for (uint32_t i = 0; i < count && out.size() < limit; ++i) {
    out.push_back(uint8_t(word));
    if (out.size() < limit) out.push_back(uint8_t(word >> 8));
  }
}

Decoded DecodeEscape(const Bytes& s, size_t limit, const uint8_t e[4]) {
  Decoded d;
  Stream in{s};
  uint32_t c, count, value;
  while (d.out.size() < limit && in.Byte(c)) {
    if (c == e[0]) {
      if (!in.Word(count) || !in.Byte(value)) break;
      Repeat(d.out, limit, uint8_t(value), count);
    } else if (c == e[1]) {
      if (!in.Byte(count) || !in.Byte(value)) break;
      Repeat(d.out, limit, uint8_t(value), count);
    } else if (c == e[2]) {
      if (!in.Word(count) || !in.Word(value)) break;
      RepeatWord(d.out, limit, value, count);
    } else if (c == e[3]) {
      if (!in.Byte(count) || !in.Word(value)) break;
      RepeatWord(d.out, limit, value, count);
    } else {
      d.out.push_back(uint8_t(c));
    }
  }
  d.consumed = in.at;
  return d;
}

Decoded DecodePcx(const Bytes& s, size_t limit) {
  Decoded d;
  Stream in{s};
  uint32_t c, value;
  while (d.out.size() < limit && in.Byte(c)) {
    if (c >= 0xC0) {
      if (!in.Byte(value)) break;
      Repeat(d.out, limit, uint8_t(value), c & 0x3F);
    } else {
      d.out.push_back(uint8_t(c));
    }
  }
  d.consumed = in.at;
  return d;
}

// One control-byte item: emit(byte) for each decoded byte, in order; false when the stream
// ends inside the item.
template <typename Emit>
bool ControlItem(Stream& in, Emit emit) {
  uint32_t c, value;
  if (!in.Byte(c)) return false;
  if (c <= 0x7F) {
    for (uint32_t i = 0; i <= c; ++i) {
      if (!in.Byte(value)) return false;
      emit(uint8_t(value));
    }
    return true;
  }
  if (!in.Byte(value)) return false;
  for (uint32_t i = 0; i < 257 - c; ++i)
    emit(uint8_t(value));
  return true;
}

Decoded DecodeByteRuns(const Bytes& s, size_t limit) {
  Decoded d;
  Stream in{s};
  while (d.out.size() < limit) {
    if (!ControlItem(in, [&](uint8_t b) {
          if (d.out.size() < limit) d.out.push_back(b);
        }))
      break;
  }
  d.consumed = in.at;
  return d;
}

// The pixels of limit bytes, holding before before the planes are ORed in.
Decoded DecodePlanes(const Bytes& s, size_t limit, const uint8_t* before) {
  Decoded d;
  d.out.assign(before, before + limit);
  Stream in{s};
  bool ended = false;
  for (uint32_t plane = 0; plane < 8 && !ended; ++plane) {
    const uint8_t mask = uint8_t(1u << plane);
    size_t pixel = 0;
    while (pixel < limit) {
      if (!ControlItem(in, [&](uint8_t bits) {
            for (uint32_t b = 0; b < 8 && pixel < limit; ++b, ++pixel)
              if (bits & (0x80u >> b)) d.out[pixel] |= mask;
          })) {
        ended = true;
        break;
      }
    }
  }
  d.consumed = in.at;
  return d;
}

// A destination block: kGuard guard bytes, then room bytes of value fill, then tail guard
// bytes; the pointer names the first byte after the front guard.
class DestBlock {
 public:
  DestBlock(uint32_t room, uint32_t tail, uint8_t fill) : size_(kGuard + room + tail) {
    AllocLarge(selector_, int32_t(size_));
    if (selector_ == 0) Finding("a destination block could not be allocated");
    initial_.resize(size_);
    for (uint32_t i = 0; i < size_; ++i)
      initial_[i] = uint8_t(0x3C ^ (i * 11));
    std::fill(initial_.begin() + kGuard, initial_.begin() + kGuard + room, fill);
    std::memcpy(WriteBytes(selector_, 0, size_), initial_.data(), size_);
  }
  ~DestBlock() { FreeLarge(selector_); }
  DestBlock(const DestBlock&) = delete;
  DestBlock& operator=(const DestBlock&) = delete;

  LargePtr At() const { return LargePtr{kGuard, selector_}; }
  const uint8_t* Initial() const { return initial_.data(); }
  uint32_t size() const { return size_; }
  const uint8_t* Data() const { return ReadBytes(selector_, 0, size_); }
  // Every byte outside [kGuard, kGuard + written) as it was.
  bool UnchangedOutside(uint32_t written) const {
    const uint8_t* p = Data();
    return std::memcmp(p, initial_.data(), kGuard) == 0 &&
           std::memcmp(p + kGuard + written, initial_.data() + kGuard + written,
                       size_ - kGuard - written) == 0;
  }

 private:
  uint16_t selector_ = 0;
  uint32_t size_;
  Bytes initial_;
};

bool Distinct(const uint8_t e[4]) {
  return e[0] != e[1] && e[0] != e[2] && e[0] != e[3] && e[1] != e[2] && e[1] != e[3] &&
         e[2] != e[3];
}

void Unpack(uint8_t op, const DataBlock& source, const Bytes& stream, uint32_t room, bool anyEnd,
            uint32_t end, const uint8_t e[4], uint32_t skip) {
  DestBlock dest(room, kGuard, op == 3 ? 0 : kUntouched);
  const uint32_t destEnd = anyEnd ? end : kGuard + room;
  // What the unpacker may fill: up to destEnd, and not past its block.
  const uint32_t limit = destEnd > kGuard ? std::min(destEnd, dest.size()) - kGuard : 0;
  const LargePtr from = source.At(skip);
  uint16_t consumed = 0xBEEF;
  Decoded expected;
  switch (op) {
    case 0:
      UnpackEscapeRuns(from, dest.At(), destEnd, e[0], e[1], e[2], e[3], consumed);
      expected = DecodeEscape(stream, limit, e);
      break;
    case 1:
      UnpackPcxRuns(from, dest.At(), destEnd, consumed);
      expected = DecodePcx(stream, limit);
      break;
    case 2:
      UnpackByteRuns(from, dest.At(), destEnd, consumed);
      expected = DecodeByteRuns(stream, limit);
      break;
    default:
      UnpackPlaneRuns(from, dest.At(), destEnd, consumed);
      expected = DecodePlanes(stream, limit, dest.Initial() + kGuard);
      break;
  }
  const uint32_t written = uint32_t(expected.out.size());
  if (!dest.UnchangedOutside(written)) Finding("an unpacker wrote outside what it decoded");
  if (written && std::memcmp(dest.Data() + kGuard, expected.out.data(), written) != 0) {
    uint32_t i = 0;
    while (dest.Data()[kGuard + i] == expected.out[i])
      ++i;
    std::fprintf(stderr, "byte %u of %u: %u, items give %u\n", i, written, dest.Data()[kGuard + i],
                 expected.out[i]);
    Finding("an unpacker's output differs from the stream's items");
  }
  if (consumed != uint16_t(expected.consumed))
    Finding("an unpacker's consumed count differs from the bytes of the items it read");
}

void Pack(uint8_t op, const DataBlock& source, const Bytes& input, uint32_t length, bool anyEnd,
          uint32_t end, const uint8_t e[4], uint32_t skip) {
  const bool escape = op == 4 || op == 6;
  const bool tight = op >= 6;
  const uint32_t sourceEnd = anyEnd ? end : source.start() + skip + uint32_t(input.size());
  // What the packer reads: from the source pointer up to sourceEnd, not past the block.
  const uint64_t from = uint64_t(source.start()) + skip;
  const uint64_t blockEnd = uint64_t(source.start()) + source.size();
  const uint64_t last = std::min<uint64_t>(sourceEnd, blockEnd);
  const size_t m = last > from ? size_t(last - from) : 0;
  const Bytes packedFrom(input.begin(), input.begin() + long(std::min(m, input.size())));
  const uint32_t worst = uint32_t(m) * (escape ? 3 : 2);
  const uint32_t room = tight ? length % (worst + 1) : worst;
  // A tight block ends where the room ends: the packer must stop at the block's end.
  DestBlock dest(room, tight ? 0 : kGuard, kUntouched);
  uint16_t packedSize = 0xBEEF;
  if (escape)
    PackEscapeRuns(source.At(skip), dest.At(), sourceEnd, e[0], e[1], e[2], e[3], packedSize);
  else
    PackPcxRuns(source.At(skip), dest.At(), sourceEnd, packedSize);
  if (packedSize > room) Finding("a packer reported more bytes than its room");
  if (!dest.UnchangedOutside(packedSize)) Finding("a packer wrote past the bytes it reported");

  const uint8_t* p = dest.Data() + kGuard;
  const Bytes packed(p, p + packedSize);
  if (escape && !Distinct(e)) return;  // equal escapes make streams that cannot be decoded
  const Decoded back = escape ? DecodeEscape(packed, m, e) : DecodePcx(packed, m);
  if (back.consumed != packed.size()) Finding("a packed stream ends inside an item");
  if (!std::equal(back.out.begin(), back.out.end(), packedFrom.begin()) ||
      back.out.size() > packedFrom.size())
    Finding("a packed stream decodes to other bytes than its source");
  if (!tight && back.out.size() != packedFrom.size())
    Finding("a packed stream with room for all of it gives less than its source back");
  if (tight && back.out.size() < packedFrom.size() && uint32_t(packedSize) + 5 <= room)
    Finding("a packer stopped with room left for another item");

  // The library's own unpacker gives the source back too, reading exactly the stream.
  if (tight || m == 0) return;
  DataBlock stream(packed.data(), packed.size(), false);
  DestBlock out(uint32_t(m), kGuard, kUntouched);
  uint16_t consumed = 0;
  if (escape)
    UnpackEscapeRuns(stream.At(), out.At(), kGuard + uint32_t(m), e[0], e[1], e[2], e[3], consumed);
  else
    UnpackPcxRuns(stream.At(), out.At(), kGuard + uint32_t(m), consumed);
  if (std::memcmp(out.Data() + kGuard, packedFrom.data(), m) != 0 ||
      !out.UnchangedOutside(uint32_t(m)))
    Finding("unpacking a packed stream does not give its source back");
  if (consumed != packedSize) Finding("unpacking a packed stream reads other than all of it");
}

// Seeds: streams made by our own packers from patterned bytes, and hand-made control-byte
// and plane streams.
std::vector<Bytes> MakeSeeds() {
  std::vector<Bytes> seeds;
  Bytes plain;
  for (int i = 0; i < 300; ++i)
    plain.push_back(uint8_t(i < 40 ? 7 : i < 80 ? (i & 1 ? 0xF2 : 3) : i < 100 ? 0xC5 : i * 37));
  Bytes longRun(700, 0x55);
  const uint8_t e[4] = {0xF0, 0xF1, 0xF2, 0xF3};
  auto packed = [&](const Bytes& in, bool escape) {
    DataBlock source(in.data(), in.size(), false);
    DestBlock dest(uint32_t(in.size()) * 3, 0, 0);
    uint16_t size = 0;
    if (escape)
      PackEscapeRuns(source.At(), dest.At(), uint32_t(in.size()), e[0], e[1], e[2], e[3], size);
    else
      PackPcxRuns(source.At(), dest.At(), uint32_t(in.size()), size);
    const uint8_t* p = dest.Data() + kGuard;
    return Bytes(p, p + size);
  };
  auto seed = [&](uint8_t op, uint8_t flags, uint16_t length, const Bytes& payload) {
    SeedBuilder b;
    b.Put(op).Put(flags);
    for (uint8_t v : e)
      b.Put(v);
    b.Put(length).Put(uint32_t(0)).Put(uint16_t(0)).Append(payload);
    seeds.push_back(b.bytes);
  };
  for (const Bytes* in : {&plain, &longRun}) {
    seed(0, 0, uint16_t(in->size()), packed(*in, true));
    seed(1, 1, uint16_t(in->size()), packed(*in, false));
    seed(4, 0, 0, *in);
    seed(5, 1, 0, *in);
    seed(6, 0, 100, *in);
    seed(7, 1, 50, *in);
  }
  const Bytes runs = {0xFE, 0x41, 0x01, 0x42, 0x43, 0x80, 0x07, 0x03, 1, 2, 3, 4, 0xFF, 0x00};
  seed(2, 0, 200, runs);
  Bytes planes;
  for (int plane = 0; plane < 8; ++plane) {
    planes.push_back(uint8_t(0x100 - 3));  // a byte repeated 4 times: 32 pixels
    planes.push_back(uint8_t(0x81 << (plane & 1)));
    planes.push_back(0x01);  // two literal bytes: 16 pixels
    planes.push_back(uint8_t(1 << plane));
    planes.push_back(0x00);
  }
  seed(3, 0, 48, planes);
  return seeds;
}

}  // namespace
}  // namespace glyf::fuzzing

using namespace glyf;
using namespace glyf::fuzzing;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartMachine();
  WriteSeeds(MakeSeeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Controls c(data, size);
  const uint8_t op = c.Take<uint8_t>() % 8;
  const uint8_t flags = c.Take<uint8_t>();
  uint8_t e[4];
  for (uint8_t& v : e)
    v = c.Take<uint8_t>();
  const uint16_t length = c.Take<uint16_t>();
  const uint32_t end = c.Take<uint32_t>();
  const uint16_t skipValue = c.Take<uint16_t>();
  const size_t n = c.restSize();
  if (n > 16384) return 0;  // packed sizes stay within their 16-bit reports

  DataBlock source(c.rest(), n, flags & 1);
  const uint32_t skip = uint32_t(skipValue % (n + 2));
  const Bytes payload(c.rest() + std::min<size_t>(skip, n), c.rest() + n);
  if (op < 4)
    Unpack(op, source, payload, length % 16384, flags & 2, end, e, skip);
  else
    Pack(op, source, payload, length, flags & 2, end, e, skip);
  return 0;
}
