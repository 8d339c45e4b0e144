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
/// The 512-byte controller information block of function 4F00h.
struct ControllerInfoBlock {
  uint8_t vbeSignature[4];   ///< "VESA" from the BIOS; "VBE2" from the caller
  uint16_t vbeVersion;       ///< BCD: major in the high byte
  FarPtr oemStringPtr;       ///< the OEM string, NUL-terminated
  uint32_t capabilities;     ///< capability bits of the controller
  FarPtr videoModePtr;       ///< the mode list, 16-bit modes ending in FFFFh
  uint16_t totalMemory;      ///< 64 KB units
  uint16_t oemSoftwareRev;   ///< BIOS software revision (VBE 2.0)
  FarPtr oemVendorNamePtr;   ///< the vendor name (VBE 2.0)
  FarPtr oemProductNamePtr;  ///< the product name (VBE 2.0)
  FarPtr oemProductRevPtr;   ///< the product revision (VBE 2.0)
  uint8_t reserved[222];     ///< unused
  uint8_t oemData[256];      ///< where a VBE 2.0 BIOS may keep the OEM strings
};

/// The mode information block of function 4F01h, in the library's 514-byte buffer.
struct ModeInfoBlock {
  uint16_t modeAttributes;    ///< bit 0 supported in hardware
  uint8_t winAAttributes;     ///< bit 1 readable
  uint8_t winBAttributes;     ///< bit 1 readable
  uint16_t winGranularity;    ///< KB
  uint16_t winSize;           ///< KB
  uint16_t winASegment;       ///< real-mode segment of window A
  uint16_t winBSegment;       ///< real-mode segment of window B
  FarPtr winFuncPtr;          ///< the window routine; 0:0 = none
  uint16_t bytesPerScanLine;  ///< row pitch
  uint16_t xResolution;       ///< pixels per row
  uint16_t yResolution;       ///< rows
  ///@{
  /// A one-byte field of the mode's layout (character cell, planes, bits per pixel, banks,
  /// memory model, bank size in KB, image pages, reserved).
  uint8_t xCharSize, yCharSize, numberOfPlanes, bitsPerPixel, numberOfBanks, memoryModel, bankSize,
      numberOfImagePages, reserved1;
  ///@}
  uint8_t colourFields[9];  ///< direct-colour mask sizes and positions, unused at 8 bits
  uint32_t physBasePtr;     ///< linear frame buffer; 0 = none
  uint8_t rest[470];        ///< the rest of the block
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

/// A copy of a block from its conventional memory (a nil pointer gives zeros).
template <typename Block>
Block ReadBlock(FarPtr at) {
  Block b{};
  if (!at.IsNil()) std::memcpy(&b, ReadBytes(at.selector, at.offset, sizeof b), sizeof b);
  return b;
}

/// The real-mode segment of a conventional-memory block: its linear base / 16.
inline uint16_t SegmentOf(FarPtr block) {
  return uint16_t(SelectorBase(block.selector) >> 4);
}

}  // namespace glyf
