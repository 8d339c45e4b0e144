// The emulated VGA/VBE card: video memory of the profile's size, the 64 KB window at
// A0000h, the DAC, and the mode state that the video BIOS changes.
//
// The window region shows video memory at window A's position for writes and at the read
// window's position for reads (window A when it is readable, else window B); a
// read-and-write access is served only while both show the same memory. Positions count
// in the profile's granularity. Video memory carries 64 KB beyond its end that no mode
// shows, so a window placed at the last position never reaches past the host block.
#pragma once

#include <glyf/machine/host_bytes.h>

#include <cstdint>
#include <memory>
#include <vector>

#include <glyf/machine/card_profiles.h>
#include <glyf/machine/pc.h>
#include <glyf/machine/vga_dac.h>

namespace machine {

class VgaCard : public VideoDevice {
 public:
  VgaCard(Pc& pc, const CardProfile& profile);
  ~VgaCard() override;

  Frame VisibleFrame() override;

  const CardProfile& profile() const { return profile_; }
  VgaDac& dac() { return dac_; }
  uint8_t* memory() { return memory_.data(); }
  uint32_t memorySize() const { return profile_.memoryBytes; }

  // Mode sets. VBE: bx as function 4F02h takes it (bit 14 linear frame buffer, bit 15 keep
  // memory); false when the card cannot show that mode. BIOS: AH = 00h with AL (bit 7 keep
  // memory); only 03h and 13h exist.
  bool SetVbeMode(uint16_t bx);
  void SetBiosMode(uint8_t al);
  uint16_t currentMode() const { return currentMode_; }   // as 4F03h reports it
  uint8_t biosModeByte() const { return biosModeByte_; }  // as AH = 0Fh reports it
  uint8_t textColumns() const { return columns_; }
  bool graphics() const { return graphics_; }

  // Window positioning (function 4F05h and the window routine): false when the window does
  // not exist or the position lies beyond video memory.
  bool SetWindow(uint8_t window, uint16_t position);
  bool GetWindow(uint8_t window, uint16_t& position) const;
  bool WindowExists(uint8_t window) const;

  // Host bytes of window w (0 = A, 1 = B) as it shows video memory now.
  uint8_t* WindowBytes(uint8_t window) const { return windowHost_[window & 1]; }
  // Where WindowBytes(window) is kept: it follows every move of the window.
  uint8_t* const* WindowBytesAddress(uint8_t window) const { return &windowHost_[window & 1]; }
  // Which window serves reads and which writes through A0000h (fixed by the profile).
  uint8_t readWindowIndex() const { return readWindow_; }
  uint8_t writeWindowIndex() const { return writeWindow_; }

 private:
  void EnterMode(const VbeModeGeometry* geometry, uint16_t reported, bool keepMemory);
  void WriteBiosDataArea();
  void WriteRom();
  uint8_t ReadWindowOfProfile() const;
  uint8_t WriteWindowOfProfile() const;
  // window is 0 or 1, position one it may take.
  void PlaceWindow(size_t window, size_t position) {
    windowHost_[window] = video_ + position * granularity_;
  }

  Pc& pc_;
  CardProfile profile_;
  HostBytes memory_;
  VgaDac dac_;
  bool graphics_ = false;
  uint16_t modeNumber_ = 0x03;  // without bits 14 and 15
  uint16_t currentMode_ = 0x03;
  uint8_t biosModeByte_ = 0x03;
  uint8_t columns_ = 80;
  uint16_t width_ = 0, height_ = 0, pitch_ = 0;
  uint8_t readWindow_;
  uint8_t writeWindow_;

 public:
  // How often a window was positioned through interrupt 10h and through the window routine
  // (tests tell the library's two window paths apart by these). They open the window state
  // below, so that a move reads and writes one cache line of the card.
  alignas(64) uint32_t windowSetsByInterrupt = 0;
  uint32_t windowSetsByRoutine = 0;

 private:
  uint8_t* windowHost_[2];  // video_ + position * granularity of each window (its position)
  uint8_t* video_;          // memory_.data()
  size_t granularity_;      // bytes of one window position step
  size_t positions_[2];     // positions each window may take (0: the window is absent)
};

// The card of the machine, or nullptr when none is installed.
VgaCard* CardOf(Pc& pc);

// Installs a card of the given profile into the machine, replacing any earlier card.
void InstallCard(Pc& pc, const CardProfile& profile);

}  // namespace machine
