/*
 * A map owns one large block, known by its selector, and 0 stands for no block. Moving zeroes the
 * source's selector, so two maps never release the same block.
 */
#include <glyf/colour_maps/colour_map.h>

#include <utility>

#include <glyf/platform/runtime.h>

namespace glyf {

ColourMap::ColourMap() {
  AllocLarge(selector, int32_t(kSize));
  if (selector != 0) FillLarge(Block(), kSize, 0);
}

ColourMap::~ColourMap() {
  FreeLarge(selector);
}

ColourMap::ColourMap(ColourMap&& other) noexcept : selector(std::exchange(other.selector, 0)) {}

ColourMap& ColourMap::operator=(ColourMap&& other) noexcept {
  // Without this test a self-move would free the block and then keep its selector.
  if (this != &other) {
    FreeLarge(selector);
    selector = std::exchange(other.selector, 0);
  }
  return *this;
}

uint8_t* ColourMap::Bytes() {
  return selector != 0 ? ReadWriteBytes(selector, 0, kSize) : nullptr;
}

const uint8_t* ColourMap::Bytes() const {
  return selector != 0 ? ReadBytes(selector, 0, kSize) : nullptr;
}

uint8_t ColourMap::At(uint8_t a, uint8_t b) const {
  const uint8_t* m = Bytes();
  // Row in the high byte, column in the low: a = 2, b = 5 reads byte 517.
  return m ? m[uint32_t(a) << 8 | b] : 0;
}

void ColourMap::Set(uint8_t a, uint8_t b, uint8_t value) {
  if (uint8_t* m = Bytes()) m[uint32_t(a) << 8 | b] = value;
}

RemapTable IdentityRemap() {
  RemapTable t;
  // The counter is an int because a uint8_t would wrap from 255 to 0 and never end the loop.
  for (int i = 0; i < 256; ++i)
    t.map[i] = uint8_t(i);
  return t;
}

RemapTable SingleColourRemap(uint8_t colour) {
  RemapTable t;
  t.map[0] = 0;
  for (int i = 1; i < 256; ++i)
    t.map[i] = colour;
  return t;
}

}  // namespace glyf
