// VesaScreen: the Screen whose pixels are the display's video memory. It asks the video
// BIOS (VBE) what it offers, enters mode 13h or a VBE 256-colour mode, reaches video memory
// through a mapped linear frame buffer or through the 64 KB window at A000h that it moves
// across video memory bank by bank, and keeps its palette copy equal to the DAC.
//
// With a linear frame buffer every device operation hands the call to the Screen version.
// Without one (banked VBE modes and mode 13h) the overrides do the same work through the
// window: writes through window A (writeBank records the 64 KB bank it shows), reads through
// window readWindow (readBank); a window moves only when the bank needed differs from the
// cached one, and runs that cross a bank end are split in two.
#pragma once

#include <cstdint>

#include <glyf/platform/dpmi.h>
#include <glyf/screen/screen.h>

namespace glyf {

class VesaScreen;

/// A window routine: shows window bx (0 = A, 1 = B) at position dx in granularity units.
using WindowRoutine = void (*)(const VesaScreen& screen, uint16_t bx, uint16_t dx);

/// The window routine in use: one of the three below; the direct one far-calls code.
struct WindowFunction {
  WindowRoutine routine = nullptr;  ///< the routine; nullptr before a mode set
  FarPtr code;                      ///< direct routine only: windowCodeSelector : WinFuncPtr offset
};

/// Returns at once (mode 13h: everything lies in the one window).
void EmptyWindowRoutine(const VesaScreen& screen, uint16_t bx, uint16_t dx);
/// Interrupt 10h, AX = 4F05h, with the caller's BX and DX.
void BiosWindowRoutine(const VesaScreen& screen, uint16_t bx, uint16_t dx);
/// Far call of the mode's own window code at windowFunction.code.
void DirectWindowRoutine(const VesaScreen& screen, uint16_t bx, uint16_t dx);

/// Entries of VesaScreen::bankTable: the 64 KB banks a mode may use (30 MB).
constexpr int kBankTableSize = 480;
/// The AX a VBE function returns on success.
constexpr uint16_t kVbeSuccess = 0x004F;

/// Library-wide settings, false unless a program sets them before a mode set.
extern bool DisableLinearBuffer;  ///< never use a linear frame buffer
extern bool ForceBiosWindow;      ///< always use the BIOS window routine

/// The register block handed to the simulate-real-mode-interrupt service. (The variable
/// hides the type's name in this namespace; write `struct RealModeRegisters` for the type.)
extern struct RealModeRegisters RealModeRegisters;

/// The Screen whose pixels are the display's video memory, in mode 13h or a VBE
/// 256-colour mode, through a linear frame buffer or the banked 64 KB window.
class VesaScreen : public Screen {
 public:
  /// Makes an empty screen, then a selector for the video window and the two VBE
  /// information blocks in conventional memory; no mode is set yet.
  VesaScreen();
  /// Releases nothing: Destroy, called explicitly, returns to text mode and frees them.
  ~VesaScreen() override = default;

  /// Checks VBE presence and the mode, then enters it; false changes nothing but the
  /// information blocks.
  bool SetMode(uint16_t mode);
  /// Enters the mode and sets the surface up for it, without the checks of SetMode.
  void ApplyMode(uint16_t mode);
  /// The acceptance test of SetMode.
  bool ModeSupported(uint16_t mode);
  /// Fills controllerInfo (function 4F00h); the AX that VBE returned.
  uint16_t GetControllerInfo();
  /// Fills modeInfo (function 4F01h); the AX that VBE returned.
  uint16_t GetModeInfo(uint16_t mode);
  /// Fills the palette copy from the DAC.
  void ReadPalette();

  /// Copies count pixels from (x, y) of banked video memory to dest.
  void ReadVideoRow(uint16_t x, uint16_t y, LargePtr dest, uint16_t count);
  /// Copies count bytes from source to the pixels from (x, y) of banked video memory.
  void WriteVideoRow(LargePtr source, uint16_t x, uint16_t y, uint16_t count);

  // Device operations through the bank window (linear frame buffer: the Screen versions).
  void Clear(int32_t colour) override;
  void CopyRect(int16_t x, int16_t y, Screen& source, int16_t x1, int16_t y1, int16_t x2,
                int16_t y2) override;
  void CopyScreen(Screen& source) override;
  void GetImage(int16_t x1, int16_t y1, int16_t x2, int16_t y2, LargePtr image) override;
  int32_t GetPixel(int16_t x, int16_t y) override;
  void HLine(int16_t x1, int16_t x2, int16_t y, int32_t colour) override;
  void PutSprite(int16_t x, int16_t y, LargePtr sprite) override;
  void PutImage(int16_t x, int16_t y, LargePtr image) override;
  void PutPixel(int16_t x, int16_t y, int32_t colour) override;
  void RawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int32_t colour) override;
  void StretchRect(int16_t dx1, int16_t dy1, int16_t dx2, int16_t dy2, Screen& source, int16_t sx1,
                   int16_t sy1, int16_t sx2, int16_t sy2) override;
  void VLine(int16_t x, int16_t y1, int16_t y2, int32_t colour) override;
  // Banked video memory lies beyond the one window that plain offsets reach: the mirrors
  // move rows through the window instead.
  void FlipVertical() override;
  void FlipHorizontal() override;
  /// Writes the entry to the DAC (6-bit values), then to the palette copy.
  void SetPaletteEntry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) override;
  /// Text mode 3 if a mode was entered; the selectors and blocks go back.
  void Destroy() override;

  /// True when the screen draws through the bank window: a mode without a linear frame
  /// buffer is entered and the pixel memory is still the window's (not a view or a block
  /// given to the screen since). Otherwise every device operation is the Screen version's.
  bool Banked() const;

  // The fields, after the base fields.
  FarPtr controllerInfo;               ///< 512-byte VBE controller information block
  FarPtr modeInfo;                     ///< 514-byte VBE mode information block
  WindowFunction windowFunction;       ///< how the bank window is moved
  uint16_t bankTable[kBankTableSize];  ///< window position showing the i-th 64 KB
  int16_t writeBank;                   ///< bank window A shows; -1 = none yet
  int16_t readBank;                    ///< bank the read window shows; -1 = none yet
  uint16_t readWindow;                 ///< 0 = A, 1 = B
  uint16_t windowSelector;             ///< rebased onto the mode's window code
  uint16_t windowCodeSelector;         ///< code alias of windowSelector; 0 = none
  uint8_t modeSet;                     ///< a video mode was entered
  uint8_t linearFrameBuffer;           ///< video memory through the linear frame buffer

 private:
  friend class WindowWriter;
  friend class WindowReader;
  friend bool ShowBank(VesaScreen& screen, uint16_t window, uint32_t bank);

  /// The mode set behind SetMode and ApplyMode; false when the mode could not be entered.
  bool EnterMode(uint16_t mode);
  bool EnterVbeMode(uint16_t mode);
  void ForgetWindowBytes() { writeBytesEpoch_ = readBytesEpoch_ = 0; }

  /// The window's host bytes while it shows writeBank (window A) or readBank (the read
  /// window); not to be used (their epoch 0) after a mode set or ShowBank. Like the bank caches,
  /// they assume that only this screen moves the windows; each is used only while
  /// *WindowEpoch still has the value it had when the bytes were resolved (every move of a
  /// window, a changed descriptor or a new machine changes it; it is never 0), else resolved
  /// again.
  uint8_t* writeWindowBytes_ = nullptr;
  const uint8_t* readWindowBytes_ = nullptr;
  uint64_t writeBytesEpoch_ = 0;
  uint64_t readBytesEpoch_ = 0;
};

}  // namespace glyf
