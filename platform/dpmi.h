// The library's wrappers over the DPMI host (interrupt 31h): descriptors, selectors,
// simulated real-mode interrupts and physical mappings.
#pragma once

#include <cstddef>
#include <cstdint>

namespace glyf {

#pragma pack(push, 1)
/// The real-mode register block of the simulate-interrupt service: EDI, ESI, EBP, reserved,
/// EBX, EDX, ECX, EAX as 32-bit fields, then flags, ES, DS, FS, GS, IP, CS, SP, SS.
struct RealModeRegisters {
  ///@{
  /// A 32-bit register (reserved: the unused slot of ESP).
  uint32_t edi, esi, ebp, reserved, ebx, edx, ecx, eax;
  ///@}
  ///@{
  /// The flags or a 16-bit segment, instruction or stack register.
  uint16_t flags, es, ds, fs, gs, ip, cs, sp, ss;
  ///@}
};
#pragma pack(pop)
static_assert(sizeof(RealModeRegisters) == 50);
static_assert(offsetof(RealModeRegisters, eax) == 28 && offsetof(RealModeRegisters, ss) == 48);

/// The zero flag in RealModeRegisters::flags.
constexpr uint16_t kZeroFlag = 0x0040;

/// A 16-bit far pointer: offset, then selector (or real-mode segment).
struct FarPtr {
  uint16_t offset = 0;    ///< offset within the segment
  uint16_t selector = 0;  ///< selector, or real-mode segment
  /// True for 0:0.
  bool IsNil() const { return offset == 0 && selector == 0; }
};

/// 0300h for the interrupt with BH = 1 and no stack words; false when the host fails.
bool SimulateInterrupt(uint8_t interrupt, RealModeRegisters& registers);
/// 0002h: a selector for a real-mode segment; the result is taken as it comes.
uint16_t SegmentToSelector(uint16_t segment);
/// A real-mode segment:offset as selector:offset (0002h on the segment, offset kept).
FarPtr RealToProtected(uint16_t segment, uint16_t offset);
/// 0006h: the 32-bit linear base of a selector.
uint32_t SelectorBase(uint16_t selector);
/// 0000h: count descriptors; count 0 gives 0 without a call, failure gives 0.
uint16_t AllocateDescriptors(uint16_t count);
/// 000Bh: copies the selector's 8-byte descriptor into buffer; true when the host succeeds.
bool GetDescriptor(uint16_t selector, uint8_t buffer[8]);
/// 000Ch: writes the selector's descriptor from buffer; true when the host succeeds,
/// false for selector 0.
bool SetDescriptor(uint16_t selector, const uint8_t buffer[8]);
/// Descriptor bytes 5 and 6 (byte 6 in the high half); 0 when it cannot be read.
uint16_t AccessRights(uint16_t selector);
/// Writes bytes 5 and 6 of the descriptor; selector 0 gives false.
bool SetAccessRights(uint16_t selector, uint16_t rights);
/// 0800h: the linear address of a physical range, 0 on failure.
uint32_t MapPhysical(uint32_t address, uint32_t size);

/// The limit rule: limit = size - 1 (0 for size 0); from 100000h on shifted right by 12 with
/// the granularity bit (80h of byte 6) set; bytes 0 and 1 take the low 16 bits and bits 16
/// to 19 are ORed into byte 6.
void SetLimitFromSize(uint8_t descriptor[8], uint32_t size);
/// A 16-bit data selector for [base, base + size); 0 on failure.
uint16_t CreateSelector(uint32_t base, uint32_t size);

}  // namespace glyf
