// The DPMI host's interrupt 31h: the function number in AX, other arguments in registers,
// ES:DI pointing at the client's buffer, failure reported with the carry flag.
//   0000h allocate descriptors (CX count -> AX first selector)
//   0001h free descriptor (BX)
//   0002h segment to descriptor (BX segment -> AX selector, base segment*16, 64 KB limit)
//   0006h get segment base (BX -> CX:DX)
//   0007h set segment base (BX, CX:DX)      0008h set segment limit (BX, CX:DX)
//   000Bh get descriptor, 000Ch set descriptor (BX, ES:DI 8 bytes)
//   0300h simulate real-mode interrupt (BL vector, BH flags, CX stack words, ES:DI block)
//   0800h map physical address (BX:CX address, SI:DI size -> BX:CX linear)
#pragma once

#include <cstdint>

namespace machine {

class Pc;

struct DpmiCall {
  uint16_t ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0;
  void* esdi = nullptr;  // the client's buffer
  bool carry = false;
};

void Int31(Pc& pc, DpmiCall& call);

}  // namespace machine
