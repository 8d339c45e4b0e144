// Real-mode services of the emulated PC: the 50-byte register block that simulated
// interrupts take, interrupt handlers (10h video BIOS, 16h keyboard BIOS) and routines in
// ROM that protected-mode code far-calls through a code selector.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <type_traits>
#include <utility>

#include <glyf/machine/linear_memory.h>

namespace machine {

#pragma pack(push, 1)
// The register block of the simulate-real-mode-interrupt function:
// EDI, ESI, EBP, reserved, EBX, EDX, ECX, EAX (32-bit), then flags, ES, DS, FS, GS, IP,
// CS, SP, SS (16-bit).
struct RealModeBlock {
  uint32_t edi, esi, ebp, reserved, ebx, edx, ecx, eax;
  uint16_t flags, es, ds, fs, gs, ip, cs, sp, ss;

  uint16_t ax() const { return uint16_t(eax); }
  uint16_t bx() const { return uint16_t(ebx); }
  uint16_t cx() const { return uint16_t(ecx); }
  uint16_t dx() const { return uint16_t(edx); }
  uint16_t di() const { return uint16_t(edi); }
  uint8_t ah() const { return uint8_t(eax >> 8); }
  uint8_t al() const { return uint8_t(eax); }
  uint8_t bh() const { return uint8_t(ebx >> 8); }
  uint8_t bl() const { return uint8_t(ebx); }
  void set_ax(uint16_t v) { eax = (eax & 0xFFFF0000u) | v; }
  void set_bx(uint16_t v) { ebx = (ebx & 0xFFFF0000u) | v; }
  void set_cx(uint16_t v) { ecx = (ecx & 0xFFFF0000u) | v; }
  void set_dx(uint16_t v) { edx = (edx & 0xFFFF0000u) | v; }
  void set_al(uint8_t v) { eax = (eax & 0xFFFFFF00u) | v; }
  void set_ah(uint8_t v) { eax = (eax & 0xFFFF00FFu) | uint32_t(v) << 8; }
};
#pragma pack(pop)
static_assert(sizeof(RealModeBlock) == 50);
static_assert(offsetof(RealModeBlock, eax) == 28);
static_assert(offsetof(RealModeBlock, flags) == 32);
static_assert(offsetof(RealModeBlock, es) == 34);
static_assert(offsetof(RealModeBlock, ss) == 48);

constexpr uint16_t kCarryFlag = 0x0001;
constexpr uint16_t kZeroFlag = 0x0040;

// Registers passed to and returned by a far-called ROM routine.
struct FarCallRegisters {
  uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
};

// A routine in ROM: a plain function with its context, so that a far call (the card's
// window routine at every bank move) is one indirect call. Any other callable is kept in a
// std::function of its own, which the plain function then calls.
class FarRoutine {
 public:
  using Plain = void (*)(void* context, FarCallRegisters& registers);

  FarRoutine(Plain plain, void* context) : plain_(plain), context_(context) {}
  template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, FarRoutine> &&
                                              std::is_invocable_v<F&, FarCallRegisters&>>>
  FarRoutine(F&& f)
      : general_(std::make_unique<std::function<void(FarCallRegisters&)>>(std::forward<F>(f))) {
    plain_ = [](void* c, FarCallRegisters& r) {
      (*static_cast<std::function<void(FarCallRegisters&)>*>(c))(r);
    };
    context_ = general_.get();
  }

  void operator()(FarCallRegisters& registers) const { plain_(context_, registers); }
  Plain plain() const { return plain_; }
  void* context() const { return context_; }

 private:
  Plain plain_ = nullptr;
  void* context_ = nullptr;
  std::unique_ptr<std::function<void(FarCallRegisters&)>> general_;  // kept in place
};

class RealModeServices {
 public:
  using Interrupt = std::function<void(RealModeBlock&)>;
  using Routine = FarRoutine;

  void SetInterrupt(uint8_t vector, Interrupt handler) { interrupts_[vector] = std::move(handler); }
  // Runs the handler of the vector; a vector without one returns at once (an IRET).
  void Call(uint8_t vector, RealModeBlock& block);

  // Registers a routine at a linear address (segment * 16 + offset of its entry point).
  // The code at an address changed: memoryEpoch moves, so that a far-call target checked
  // before (and the routine it found) is checked again.
  void SetRoutine(uint32_t linear, Routine routine) {
    routines_.insert_or_assign(linear, std::move(routine));
    lastRoutine_ = nullptr;
    MemoryMapChanged();
  }
  void ClearRoutine(uint32_t linear) {
    routines_.erase(linear);
    lastRoutine_ = nullptr;
    MemoryMapChanged();
  }
  // The routine at a linear address, or nullptr (valid while memoryEpoch keeps its value).
  const Routine* RoutineAt(uint32_t linear) const;

 private:
  std::array<Interrupt, 256> interrupts_;  // an empty one: no handler
  std::map<uint32_t, Routine> routines_;
  // The routine found last: a program moving its window calls the same one again and again.
  mutable uint32_t lastLinear_ = 0;
  mutable const Routine* lastRoutine_ = nullptr;
};

}  // namespace machine
