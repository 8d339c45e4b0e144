// Card profiles: the video BIOSes the emulated card can answer as. A profile fixes the VBE
// version, video memory, the modes listed and their window layout, whether a linear frame
// buffer exists, the OEM strings and where the window routine lives in ROM.
//
//   s3           VBE 2.0, linear frame buffer, 64 KB granularity, window A read/write,
//                window routine in system ROM, 2 MB (the captured BIOS's answers)
//   s3-banked    the same card reporting no linear frame buffer (PhysBasePtr 0)
//   vbe12-split  VBE 1.2, 4 KB granularity, window A write-only, window B read-only,
//                its own window routine in video ROM, 1 MB
//   universal    VBE 2.0 whose OEM string holds the word universal in mixed case
//   nofunc       VBE 2.0 without linear frame buffer whose window routine pointer is 0
//   vga          plain VGA: no VBE (function 4Fh is unknown), mode 13h and text mode only
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace machine {

// VBE memory models of the mode information block.
enum : uint8_t { kPlanarModel = 3, kPackedPixelModel = 4, kDirectColourModel = 6 };

// The geometry of one VBE mode as its mode information block describes it.
struct VbeModeGeometry {
  uint16_t number;
  uint16_t width;   // XResolution
  uint16_t height;  // YResolution
  uint16_t pitch;   // BytesPerScanLine
  uint8_t bitsPerPixel;
  uint8_t memoryModel;
};

// The geometry of a listed mode number (bits 14 and 15 ignored), or nullptr.
const VbeModeGeometry* FindVbeMode(uint16_t number);

struct CardProfile {
  std::string name;
  bool vbe = true;            // answers function 4Fh at all
  uint16_t version = 0x0200;  // VbeVersion (BCD major.minor)
  uint32_t memoryBytes = 2u << 20;
  uint32_t physBase = 0;  // linear frame buffer address; 0 = none
  uint16_t granularityKb = 64;
  uint8_t winAAttributes = 0x07;  // bit 0 exists, bit 1 readable, bit 2 writable
  uint8_t winBAttributes = 0x00;
  uint16_t winASegment = 0xA000;
  uint16_t winBSegment = 0x0000;
  uint16_t winFuncSegment = 0;  // WinFuncPtr; 0:0 = no window routine
  uint16_t winFuncOffset = 0;
  std::string oemString;
  std::string oemVendor, oemProduct, oemRevision;  // VBE 2.0 only
  uint16_t oemSoftwareRev = 0;                     // VBE 2.0 only
  std::vector<uint16_t> modes;                     // the VBE mode list, in order
  uint16_t modeListOffset = 0x2EAB;                // in the video ROM segment C000h
  uint16_t oemStringOffset = 0x2F01;               // in the video ROM segment C000h

  bool HasWindowRoutine() const { return winFuncSegment != 0 || winFuncOffset != 0; }
  uint32_t WindowRoutineLinear() const { return uint32_t(winFuncSegment) * 16 + winFuncOffset; }
  bool Lists(uint16_t mode) const;
};

// The profile of a name, or nullptr for an unknown name.
const CardProfile* FindCardProfile(const std::string& name);
// The known names, comma-separated, for error messages.
std::string CardProfileNames();

}  // namespace machine
