#include <glyf/machine/vbe_bios.h>

#include <cstring>

#include <glyf/machine/pc.h>
#include <glyf/machine/vga_card.h>

namespace machine {

namespace {

constexpr uint16_t kSuccess = 0x004F;
constexpr uint16_t kFailure = 0x014F;
constexpr uint16_t kVideoRomSegment = 0xC000;

void PutWord(uint8_t* at, uint16_t value) {
  at[0] = uint8_t(value);
  at[1] = uint8_t(value >> 8);
}

void PutFarPointer(uint8_t* at, uint16_t segment, uint16_t offset) {
  PutWord(at, offset);
  PutWord(at + 2, segment);
}

// 4F00h. The VBE 1.x block is 256 bytes; a VBE 2.0 BIOS answering a caller that signed its
// buffer "VBE2" also fills OemSoftwareRev and the three further string pointers, and puts
// all four strings one after the other into the buffer's OEM data area (offset 100h on).
uint16_t ControllerInformation(Pc& pc, VgaCard& card, uint16_t es, uint16_t di) {
  const CardProfile& p = card.profile();
  uint8_t* b = pc.RealModeBytes(es, di, 512);
  if (!b) return kFailure;
  const bool signedVbe2 = std::memcmp(b, "VBE2", 4) == 0;
  const bool vbe2 = p.version >= 0x0200 && signedVbe2;
  std::memset(b, 0, 256);
  std::memcpy(b, "VESA", 4);
  PutWord(b + 0x04, p.version);
  PutFarPointer(b + 0x06, kVideoRomSegment, p.oemStringOffset);
  // 0Ah Capabilities: none (a 6-bit DAC, VGA-compatible controller).
  PutFarPointer(b + 0x0E, kVideoRomSegment, p.modeListOffset);
  PutWord(b + 0x12, uint16_t(p.memoryBytes >> 16));
  if (!vbe2) return kSuccess;
  PutWord(b + 0x14, p.oemSoftwareRev);
  std::memset(b + 0x100, 0, 256);
  const std::string* strings[] = {&p.oemString, &p.oemVendor, &p.oemProduct, &p.oemRevision};
  const uint8_t pointerAt[] = {0x06, 0x16, 0x1A, 0x1E};
  uint16_t at = 0x100;
  for (int i = 0; i < 4; ++i) {
    const std::string& s = *strings[i];
    if (at + s.size() + 1 > 0x200) break;  // the OEM data area is full
    std::memcpy(b + at, s.c_str(), s.size() + 1);
    PutFarPointer(b + pointerAt[i], es, uint16_t(di + at));
    at = uint16_t(at + s.size() + 1);
  }
  return kSuccess;
}

// 4F01h: the first 256 bytes of the mode information block; nothing written for a mode
// the BIOS does not list (13h included).
uint16_t ModeInformation(Pc& pc, VgaCard& card, uint16_t mode, uint16_t es, uint16_t di) {
  const CardProfile& p = card.profile();
  const VbeModeGeometry* g = FindVbeMode(mode);
  if (!p.Lists(mode) || !g) return kFailure;
  uint8_t* b = pc.RealModeBytes(es, di, 256);
  if (!b) return kFailure;
  std::memset(b, 0, 256);
  const bool planar = g->memoryModel == kPlanarModel;
  // Supported, optional information present, colour, graphics; bit 7 linear frame buffer.
  uint16_t attributes = 0x001B;
  if (p.physBase != 0 && !planar) attributes |= 0x0080;
  PutWord(b + 0x00, attributes);
  b[0x02] = p.winAAttributes;
  b[0x03] = p.winBAttributes;
  PutWord(b + 0x04, p.granularityKb);
  PutWord(b + 0x06, 64);  // WinSize
  PutWord(b + 0x08, p.winASegment);
  PutWord(b + 0x0A, p.winBSegment);
  PutFarPointer(b + 0x0C, p.winFuncSegment, p.winFuncOffset);
  PutWord(b + 0x10, g->pitch);
  PutWord(b + 0x12, g->width);
  PutWord(b + 0x14, g->height);
  b[0x16] = 8;                         // XCharSize
  b[0x17] = g->width <= 320 ? 8 : 16;  // YCharSize
  const uint8_t planes = planar ? 4 : 1;
  b[0x18] = planes;
  b[0x19] = g->bitsPerPixel;
  b[0x1A] = 1;  // NumberOfBanks
  b[0x1B] = g->memoryModel;
  b[0x1C] = 0;  // BankSize
  const uint32_t frame = uint32_t(g->pitch) * g->height * planes;
  const uint32_t pages = p.memoryBytes / frame;
  b[0x1D] = uint8_t(pages > 0 ? pages - 1 : 0);  // NumberOfImagePages
  b[0x1E] = 1;
  // Direct-colour field sizes and positions: red, green, blue, reserved.
  static const uint8_t k15[8] = {5, 10, 5, 5, 5, 0, 1, 15};
  static const uint8_t k16[8] = {5, 11, 6, 5, 5, 0, 0, 0};
  static const uint8_t k32[8] = {8, 16, 8, 8, 8, 0, 8, 24};
  if (g->memoryModel == kDirectColourModel) {
    const uint8_t* masks = g->bitsPerPixel == 15 ? k15 : g->bitsPerPixel == 16 ? k16 : k32;
    std::memcpy(b + 0x1F, masks, 8);
  }
  b[0x28] = uint8_t(p.physBase);
  b[0x29] = uint8_t(p.physBase >> 8);
  b[0x2A] = uint8_t(p.physBase >> 16);
  b[0x2B] = uint8_t(p.physBase >> 24);
  return kSuccess;
}

// 4F05h and the window routine: BH = 0 set window BL to DX, BH = 1 get it into DX.
uint16_t WindowControl(VgaCard& card, uint16_t bx, uint16_t& dx) {
  const uint8_t window = uint8_t(bx), function = uint8_t(bx >> 8);
  if (function == 0) return card.SetWindow(window, dx) ? kSuccess : kFailure;
  if (function == 1) {
    uint16_t position = 0;
    if (!card.GetWindow(window, position)) return kFailure;
    dx = position;
    return kSuccess;
  }
  return kFailure;
}

// The window routine in ROM, far-called with the registers of function 4F05h (BX, DX).
// Setting a window (BH = 0) comes first: it is what a program moving its bank window calls.
void WindowRoutine(void* context, FarCallRegisters& r) {
  VgaCard& card = *static_cast<VgaCard*>(context);
  if (__builtin_expect(r.bx <= 0x00FF, 1)) {
    ++card.windowSetsByRoutine;
    r.ax = card.SetWindow(uint8_t(r.bx), r.dx) ? kSuccess : kFailure;
    return;
  }
  r.ax = WindowControl(card, r.bx, r.dx);
}

void Vbe(Pc& pc, VgaCard& card, RealModeBlock& b) {
  switch (b.al()) {
    case 0x00:
      b.set_ax(ControllerInformation(pc, card, b.es, b.di()));
      break;
    case 0x01:
      b.set_ax(ModeInformation(pc, card, b.cx(), b.es, b.di()));
      break;
    case 0x02:
      b.set_ax(card.SetVbeMode(b.bx()) ? kSuccess : kFailure);
      break;
    case 0x03:
      b.set_ax(kSuccess);
      b.set_bx(card.currentMode());
      break;
    case 0x05: {
      uint16_t dx = b.dx();
      if (b.bh() == 0) ++card.windowSetsByInterrupt;
      b.set_ax(WindowControl(card, b.bx(), dx));
      b.set_dx(dx);
      break;
    }
    default:
      b.set_al(0x00);  // function not supported
      break;
  }
}

}  // namespace

void InstallVideoBios(Pc& pc, VgaCard& card) {
  pc.realMode.SetInterrupt(0x10, [&pc, &card](RealModeBlock& b) {
    switch (b.ah()) {
      case 0x00:
        card.SetBiosMode(b.al());
        break;
      case 0x0F:
        b.set_al(card.biosModeByte());
        b.set_ah(card.textColumns());
        b.set_bx(uint16_t(b.bx() & 0x00FF));  // BH = page 0
        break;
      case 0x4F:
        if (card.profile().vbe) Vbe(pc, card, b);
        break;
      default:
        break;
    }
  });
  const CardProfile& p = card.profile();
  if (p.vbe && p.HasWindowRoutine()) {
    pc.realMode.SetRoutine(p.WindowRoutineLinear(), FarRoutine(WindowRoutine, &card));
  }
}

}  // namespace machine
