// The emulated PC: linear memory, descriptor table, DPMI host, runtime services, ports,
// real-mode interrupts, keyboard BIOS and controller, mouse driver, the clock with the retrace and
// the BIOS tick count, the video card and the presenter of its display. One machine exists per
// process; tests replace it with Reset().
//
// Linear address space:
//   00000h-9FFFFh  conventional memory (programs' real-mode blocks from 20000h)
//   A0000h-AFFFFh  the VGA window (video memory at window A's position for writes and at
//                  the read window's position for reads)
//   C0000h-C7FFFh  video BIOS ROM (mode list, OEM strings)
//   F0000h-FFFFFh  system ROM (the VBE window routine's entry point)
//   100000h-...    extended memory: the runtime's global blocks
//   physical devices (the linear frame buffer) appear where 0800h maps them
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glyf/machine/bios_clock.h>
#include <glyf/machine/clock.h>
#include <glyf/machine/descriptor_table.h>
#include <glyf/machine/display/frame.h>
#include <glyf/machine/faults.h>
#include <glyf/machine/input_status.h>
#include <glyf/machine/keyboard_bios.h>
#include <glyf/machine/keyboard_controller.h>
#include <glyf/machine/linear_memory.h>
#include <glyf/machine/mouse_driver.h>
#include <glyf/machine/ports.h>
#include <glyf/machine/real_mode.h>
#include <glyf/machine/runtime_memory.h>
#include <glyf/machine/settings.h>

namespace machine {

class Presenter;

constexpr uint32_t kConventionalSize = 0xA0000;
constexpr uint32_t kVgaWindowBase = 0xA0000;
constexpr uint32_t kVideoRomBase = 0xC0000;
constexpr uint32_t kVideoRomSize = 0x8000;
constexpr uint32_t kSystemRomBase = 0xF0000;
constexpr uint32_t kSystemRomSize = 0x10000;

// Memory that 0800h can map: a device at a physical address (the linear frame buffer).
struct PhysicalDevice {
  uint32_t physical;
  uint32_t size;
  uint8_t* host;
};

// Host bytes resolved once and kept while memoryEpoch keeps its value: fixed, or, for memory
// whose bytes follow the VGA window, *moving + offset (the window's bytes where it is now).
struct HostView {
  uint8_t* const* moving = nullptr;
  uint8_t* fixed = nullptr;
  size_t offset = 0;
};

// The video card installs itself through this (machine/video.h); it stays alive with the Pc.
class VideoDevice {
 public:
  virtual ~VideoDevice() = default;
  virtual Frame VisibleFrame() = 0;
};

class Pc {
 public:
  explicit Pc(const Settings& settings);
  ~Pc();
  Pc(const Pc&) = delete;
  Pc& operator=(const Pc&) = delete;

  Settings settings;
  Faults faults;
  LinearMemory memory;
  DescriptorTable descriptors;
  RuntimeMemory runtime{*this};
  Ports ports;
  RealModeServices realMode;
  KeyboardBios keyboard{*this};
  KeyboardController keyboardController{*this};  // ports 60h and 64h, the shift flags
  Clock clock;                                   // virtual headless, real time in a window
  InputStatus inputStatus{*this};                // port 3DAh and the retrace count
  BiosClock biosClock{*this};                    // the tick count and interrupt 1Ah
  std::vector<PhysicalDevice> physicalDevices;
  std::map<uint16_t, uint16_t> segmentSelectors;  // made by 0002h, one per segment
  std::unique_ptr<VideoDevice> video;
  MouseDriver mouse;  // interrupt 33h

  // Host bytes of [offset, offset + length) through a selector; a protection fault when the
  // selector is not valid for the access or the range passes its limit.
  inline uint8_t* Resolve(uint16_t selector, uint32_t offset, uint32_t length, Access access);
  // Resolve as a view that stays good while memoryEpoch keeps its value (the same checks
  // and faults; a read-and-write access of the window is not followed, but resolved fixed).
  HostView View(uint16_t selector, uint32_t offset, uint32_t length, Access access);
  // The last valid offset of a selector (0 for an invalid one).
  uint32_t Limit(uint16_t selector);
  // True unless [offset, offset + length) of a valid selector lies in memory whose host bytes
  // stay put while memoryEpoch does (so also for an invalid selector or unmapped memory).
  bool FollowsWindow(uint16_t selector, uint32_t offset, uint32_t length);
  bool ValidSelector(uint16_t selector);
  // Far call of code at selector:offset, checked; a protection fault when no routine is
  // there. (machine::FarCall below skips the checks that passed for the same target before.)
  void FarCall(uint16_t codeSelector, uint16_t offset, FarCallRegisters& registers);
  // Host bytes of conventional or ROM memory at a real-mode segment:offset, or nullptr.
  uint8_t* RealModeBytes(uint16_t segment, uint16_t offset, uint32_t length);

  Frame VisibleFrame();
  Presenter& presenter();
  void SetPresenter(std::unique_ptr<Presenter> presenter);
  /// Keeps what the program's keys do for the presenter, now and once it is made.
  void SetKeyHelp(const std::string& text);

  RamRegion* conventional() { return conventional_; }
  RamRegion* videoRom() { return videoRom_; }
  RamRegion* systemRom() { return systemRom_; }

 private:
  // Resolutions of recent selectors, valid while the descriptor's bytes and the memory map
  // are unchanged: the hot paths resolve a selector per run, so this saves the lookups.
  struct ResolveCache {
    uint16_t selector = 0;
    uint64_t descriptor = 0;
    uint64_t generation = 0;
    uint32_t base = 0;
    uint32_t limit = 0;
    bool readable = false;
    bool writable = false;
    Region* region = nullptr;
  };
  uint8_t* ResolveSlow(uint16_t selector, uint32_t offset, uint32_t length, Access access);
  ResolveCache cache_[64];

  RamRegion* conventional_ = nullptr;
  RamRegion* videoRom_ = nullptr;
  RamRegion* systemRom_ = nullptr;
  std::unique_ptr<Presenter> presenter_;
  std::string keyHelp_;
};

// The machine of this process, made from the environment's settings on first use.
extern Pc* currentPc;
Pc& MakeFirstPc();
inline Pc& ThePc() {
  return currentPc ? *currentPc : MakeFirstPc();
}

// The fast path: a selector resolved before, with the same descriptor bytes and memory map.
inline uint8_t* Pc::Resolve(uint16_t selector, uint32_t offset, uint32_t length, Access access) {
  ResolveCache& c = cache_[(selector >> 3) & 63];
  uint64_t bytes;
  std::memcpy(&bytes, descriptors.Raw(selector).bytes, 8);
  if (c.selector == selector && c.descriptor == bytes && c.generation == memory.generation() &&
      length != 0 && uint64_t(offset) + length - 1 <= c.limit &&
      (!(uint8_t(access) & uint8_t(Access::Read)) || c.readable) &&
      (!(uint8_t(access) & uint8_t(Access::Write)) || c.writable)) {
    uint64_t start = uint64_t(c.base) + offset - c.region->base();
    if (start + length <= c.region->size())
      if (uint8_t* host = c.region->Host(uint32_t(start), length, access)) return host;
  }
  return ResolveSlow(selector, offset, length, access);
}

// The far-call target that passed the checks last and the routine found there, valid while
// memoryEpoch keeps its value (a changed descriptor, a routine registered or removed and a
// new machine all move it): a program moving its bank window calls the same routine again
// and again. One for the process, as memoryEpoch is, so that a call needs no machine.
struct FarCallCache {
  uint64_t epoch = 0;   // memoryEpoch when checked; 0 = none (memoryEpoch starts at 1)
  uint32_t target = 0;  // code selector << 16 | offset
  FarRoutine::Plain plain = nullptr;  // the routine's plain function and context
  void* context = nullptr;
};
extern FarCallCache farCallCache;

// Pc::FarCall of target (code selector << 16 | offset) on the machine of this process
// (made first when there is none yet).
__attribute__((cold, noinline)) void FarCallChecked(uint32_t target, FarCallRegisters& registers);

// Far call of code at selector:offset in the machine of this process. The fast path: the
// same target as the call checked last, and memoryEpoch unchanged since.
inline void FarCall(uint16_t codeSelector, uint16_t offset, FarCallRegisters& registers) {
  const FarCallCache& c = farCallCache;
  const uint32_t target = uint32_t(codeSelector) << 16 | offset;
  if (__builtin_expect(c.epoch == memoryEpoch, 1) && __builtin_expect(c.target == target, 1))
    return c.plain(c.context, registers);
  FarCallChecked(target, registers);
}
// Replaces the machine with a new one (tests); returns it.
Pc& Reset(const Settings& settings = Settings{});

}  // namespace machine
