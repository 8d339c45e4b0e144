// The video BIOS on interrupt 10h and the VBE window routine in ROM.
//   AH = 00h  set mode (AL: 03h text, 13h 320 x 200 x 256; bit 7 keeps video memory)
//   AH = 0Fh  get mode: AH = text columns, AL = mode byte, BH = page 0
//   AX = 4F00h controller information at ES:DI; with "VBE2" at ES:DI a VBE 2.0 BIOS puts
//              its OEM strings into the caller's buffer from offset 100h on
//   AX = 4F01h mode information for CX at ES:DI (256 bytes); fails for unlisted modes
//   AX = 4F02h set mode BX (bit 14 linear frame buffer, bit 15 keep video memory)
//   AX = 4F03h current mode in BX
//   AX = 4F05h window control: BH = 0 set, 1 get; BL = window; DX = position
// Status in AX: 004Fh success, 014Fh failure; a BIOS without VBE leaves AX unchanged.
// The window routine at WinFuncPtr answers as 4F05h does, in the far-call registers.
#pragma once

namespace machine {

class Pc;
class VgaCard;

void InstallVideoBios(Pc& pc, VgaCard& card);

}  // namespace machine
