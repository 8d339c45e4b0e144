// The VBE information blocks as the BIOS leaves them in conventional memory (little-endian).
// Only the fields the library reads are named; far pointers are offset, then segment (or,
// after GetControllerInfo has rewritten them, selector).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include <glyf/platform/dpmi.h>
#include <glyf/platform/runtime.h>

namespace glyf {

static_assert(std::endian::native == std::endian::little, "the blocks are read in place");

#pragma pack(push, 1)
struct ControllerInfoBlock {
  uint8_t vbeSignature[4];  // "VESA" from the BIOS; "VBE2" from the caller
  uint16_t vbeVersion;      // BCD: major in the high byte
  FarPtr oemStringPtr;
  uint32_t capabilities;
  FarPtr videoModePtr;
  uint16_t totalMemory;  // 64 KB units
  uint16_t oemSoftwareRev;
  FarPtr oemVendorNamePtr;
  FarPtr oemProductNamePtr;
  FarPtr oemProductRevPtr;
  uint8_t reserved[222];
  uint8_t oemData[256];
};

struct ModeInfoBlock {
  uint16_t modeAttributes;  // bit 0 supported in hardware
  uint8_t winAAttributes;   // bit 1 readable
  uint8_t winBAttributes;
  uint16_t winGranularity;  // KB
  uint16_t winSize;
  uint16_t winASegment;
  uint16_t winBSegment;
  FarPtr winFuncPtr;
  uint16_t bytesPerScanLine;
  uint16_t xResolution;
  uint16_t yResolution;
  uint8_t xCharSize, yCharSize, numberOfPlanes, bitsPerPixel, numberOfBanks, memoryModel, bankSize,
      numberOfImagePages, reserved1;
  uint8_t colourFields[9];
  uint32_t physBasePtr;  // linear frame buffer; 0 = none
  uint8_t rest[470];
};
#pragma pack(pop)

static_assert(sizeof(ControllerInfoBlock) == 512);
static_assert(offsetof(ControllerInfoBlock, oemStringPtr) == 0x06);
static_assert(offsetof(ControllerInfoBlock, videoModePtr) == 0x0E);
static_assert(offsetof(ControllerInfoBlock, oemVendorNamePtr) == 0x16);
static_assert(offsetof(ControllerInfoBlock, oemProductRevPtr) == 0x1E);
static_assert(offsetof(ControllerInfoBlock, oemData) == 0x100);
static_assert(sizeof(ModeInfoBlock) == 514);
static_assert(offsetof(ModeInfoBlock, winGranularity) == 0x04);
static_assert(offsetof(ModeInfoBlock, winFuncPtr) == 0x0C);
static_assert(offsetof(ModeInfoBlock, bytesPerScanLine) == 0x10);
static_assert(offsetof(ModeInfoBlock, yResolution) == 0x14);
static_assert(offsetof(ModeInfoBlock, physBasePtr) == 0x28);

// A copy of a block from its conventional memory (a nil pointer gives zeros).
template <typename Block>
Block ReadBlock(FarPtr at) {
  Block b{};
  if (!at.IsNil()) std::memcpy(&b, ReadBytes(at.selector, at.offset, sizeof b), sizeof b);
  return b;
}

// The real-mode segment of a conventional-memory block: its linear base / 16.
inline uint16_t SegmentOf(FarPtr block) {
  return uint16_t(SelectorBase(block.selector) >> 4);
}

}  // namespace glyf
