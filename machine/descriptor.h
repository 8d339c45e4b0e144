// The 8-byte 386 segment descriptor, as the descriptor table stores it:
//   bytes 0-1 limit 0..15, bytes 2-3 base 0..15, byte 4 base 16..23,
//   byte 5 access rights (P, DPL, S, type), byte 6 G (80h), D/B (40h), AVL (10h) and
//   limit 16..19 in its low nibble, byte 7 base 24..31.
#pragma once

#include <cstdint>

namespace machine {

struct Descriptor {
  uint8_t bytes[8] = {};

  uint32_t Base() const {
    return uint32_t(bytes[2]) | uint32_t(bytes[3]) << 8 | uint32_t(bytes[4]) << 16 |
           uint32_t(bytes[7]) << 24;
  }
  // The last valid offset, with the granularity bit applied.
  uint32_t Limit() const {
    uint32_t raw = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[6] & 0x0F) << 16;
    return (bytes[6] & 0x80) ? (raw << 12) | 0xFFF : raw;
  }
  uint8_t Rights() const { return bytes[5]; }
  bool Present() const { return bytes[5] & 0x80; }
  bool IsSegment() const { return bytes[5] & 0x10; }  // S: code or data, not a system gate
  bool IsCode() const { return bytes[5] & 0x08; }
  bool ExpandDown() const { return !IsCode() && (bytes[5] & 0x04); }
  bool Readable() const { return !IsCode() || (bytes[5] & 0x02); }
  bool Writable() const { return !IsCode() && (bytes[5] & 0x02); }

  void SetBase(uint32_t base) {
    bytes[2] = uint8_t(base);
    bytes[3] = uint8_t(base >> 8);
    bytes[4] = uint8_t(base >> 16);
    bytes[7] = uint8_t(base >> 24);
  }
  // Sets a byte-granular limit up to FFFFFh, page-granular above.
  void SetLimit(uint32_t limit) {
    if (limit > 0xFFFFF) {
      limit >>= 12;
      bytes[6] |= 0x80;
    } else {
      bytes[6] &= 0x7F;
    }
    bytes[0] = uint8_t(limit);
    bytes[1] = uint8_t(limit >> 8);
    bytes[6] = uint8_t((bytes[6] & 0xF0) | ((limit >> 16) & 0x0F));
  }
};
static_assert(sizeof(Descriptor) == 8);

// Access rights of a fresh data descriptor: present, DPL 3, writable data.
constexpr uint8_t kDataRights = 0xF2;
// Access rights of a code descriptor: present, DPL 3, readable code.
constexpr uint8_t kCodeRights = 0xFA;

}  // namespace machine
