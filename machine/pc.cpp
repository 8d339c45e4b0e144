/*
 * Builds the machine out of its devices and turns selector:offset addresses into host bytes and
 * far calls. An access goes from descriptor to linear address to region, and what was found is
 * cached against the descriptor's bytes and the map's generation. Far calls go the same way to a
 * ROM routine and are cached against memoryEpoch. One machine at a time is held in Current(), with
 * currentPc as the quick pointer to it; the presenter is made only when first asked for.
 */
#include <glyf/machine/pc.h>

#include <cstring>

#include <glyf/machine/display/presenter.h>
#include <glyf/machine/video.h>

namespace machine {

namespace {

std::unique_ptr<Pc>& Current() {
  static std::unique_ptr<Pc> pc;
  return pc;
}

// A stand-in for the ranges an empty access names.
uint8_t emptyAccess[4];

// The events of the mouse script of the settings (checked when they were read).
std::deque<MouseEvent> MouseScriptOf(const Settings& s) {
  std::string error;
  if (s.mouse == "none") return {};
  std::optional<std::deque<MouseEvent>> events = ParseMouseScript(s.mouse, error);
  return events ? *events : std::deque<MouseEvent>{};
}

}  // namespace

// The memory takes ownership of the regions; the Pc keeps plain pointers to them for its
// accessors. InstallVideo comes last, when the regions, interrupts and input ports are already in
// place.
Pc::Pc(const Settings& s) : settings(s), mouse(*this, s.mouse != "none", MouseScriptOf(s)) {
  conventional_ = static_cast<RamRegion*>(
      memory.Map(std::make_unique<ConventionalMemory>(kConventionalSize, biosClock)));
  videoRom_ = static_cast<RamRegion*>(
      memory.Map(std::make_unique<RamRegion>(kVideoRomBase, kVideoRomSize, 0xFF)));
  systemRom_ = static_cast<RamRegion*>(
      memory.Map(std::make_unique<RamRegion>(kSystemRomBase, kSystemRomSize, 0xFF)));
  realMode.SetInterrupt(0x16, [this](RealModeBlock& b) { keyboard.Interrupt(b); });
  realMode.SetInterrupt(0x1A, [this](RealModeBlock& b) { biosClock.Interrupt(b); });
  realMode.SetInterrupt(0x33, [this](RealModeBlock& b) { mouse.Interrupt(b); });
  inputStatus.Attach(ports);
  keyboardController.Attach(ports);
  InstallVideo(*this);
}

Pc::~Pc() = default;

bool Pc::ValidSelector(uint16_t selector) {
  return descriptors.Find(selector) != nullptr;
}

uint32_t Pc::Limit(uint16_t selector) {
  const Descriptor* d = descriptors.Find(selector);
  return d ? d->Limit() : 0;
}

bool Pc::FollowsWindow(uint16_t selector, uint32_t offset, uint32_t length) {
  const Descriptor* d = descriptors.Find(selector);
  // True here means that a host pointer must not be kept. It is also the answer for an empty range
  // and for one that runs past 4 GB, where no single region can be asked.
  if (!d || length == 0) return true;
  const uint64_t linear = uint64_t(d->Base()) + offset;
  if (linear + length > 0x100000000ull) return true;
  const Region* region = memory.Find(uint32_t(linear), length);
  return !region || region->FollowsWindow();
}

// Does the full set of checks and then fills the cache slot that Resolve reads. Each check relies
// on ProtectionFault not returning, as d is used right after the null test.
uint8_t* Pc::ResolveSlow(uint16_t selector, uint32_t offset, uint32_t length, Access access) {
  const Descriptor* d = descriptors.Find(selector);
  if (!d) ProtectionFault(selector, offset, length, "selector not valid");
  if (!d->Present() || !d->IsSegment()) ProtectionFault(selector, offset, length, "not present");
  if ((uint8_t(access) & uint8_t(Access::Write)) && !d->Writable())
    ProtectionFault(selector, offset, length, "segment not writable");
  if ((uint8_t(access) & uint8_t(Access::Read)) && !d->Readable())
    ProtectionFault(selector, offset, length, "segment not readable");
  if (d->ExpandDown()) ProtectionFault(selector, offset, length, "expand-down segment");
  uint64_t end = uint64_t(offset) + length;  // one past the last byte
  // The end is computed in 64 bits, so that a high offset plus the length cannot wrap. An empty
  // range may start one past the limit: with limit FFFFh, offset 10000h passes for length 0 and
  // faults for length 1.
  if (length == 0 ? offset > uint64_t(d->Limit()) + 1 : end - 1 > d->Limit())
    ProtectionFault(selector, offset, length, "beyond the segment limit");
  if (length == 0) return emptyAccess;
  Region* region = memory.Find(d->Base() + offset, length);
  uint8_t* host =
      region ? region->Host(d->Base() + offset - region->base(), length, access) : nullptr;
  if (!host) ProtectionFault(selector, offset, length, "no memory at that linear address");
  // The slot is the descriptor index modulo 64, so selectors 0108h and 0308h (indexes 33 and 97)
  // share slot 33 and replace each other. It is filled only after every check has passed, which
  // lets Resolve skip the present, segment and expand-down tests when the descriptor's bytes still
  // match.
  ResolveCache& c = cache_[(selector >> 3) & 63];
  c.selector = selector;
  std::memcpy(&c.descriptor, d->bytes, 8);
  c.generation = memory.generation();
  c.base = d->Base();
  c.limit = d->Limit();
  c.readable = d->Readable();
  c.writable = d->Writable();
  c.region = region;
  return host;
}

HostView Pc::View(uint16_t selector, uint32_t offset, uint32_t length, Access access) {
  HostView v;
  v.fixed = Resolve(selector, offset, length, access);  // faults where the access is not good
  if (length == 0) return v;
  const Descriptor* d = descriptors.Find(selector);
  // Resolve has already faulted on a bad selector or unmapped memory, so d and region can be used
  // without a test. For moving memory the offset counts from the start of the region, not of the
  // segment.
  const Region* region = memory.Find(d->Base() + offset, length);
  if (uint8_t* const* moving = region->MovingHost(access)) {
    v.moving = moving;
    v.offset = size_t(d->Base() + offset - region->base());
  }
  return v;
}

void Pc::FarCall(uint16_t codeSelector, uint16_t offset, FarCallRegisters& registers) {
  const Descriptor* d = descriptors.Find(codeSelector);
  if (!d || !d->Present() || !d->IsCode() || offset > d->Limit())
    ProtectionFault(codeSelector, offset, 0, "far call through a selector that is not code");
  const RealModeServices::Routine* routine = realMode.RoutineAt(d->Base() + offset);
  if (!routine) ProtectionFault(codeSelector, offset, 0, "far call to an address without code");
  // Only the machine of this process may answer the fast path.
  if (currentPc == this)
    farCallCache = FarCallCache{memoryEpoch, uint32_t(codeSelector) << 16 | offset,
                                routine->plain(), routine->context()};
  (*routine)(registers);
}

FarCallCache farCallCache;

void FarCallChecked(uint32_t target, FarCallRegisters& registers) {
  ThePc().FarCall(uint16_t(target >> 16), uint16_t(target), registers);
}

uint8_t* Pc::RealModeBytes(uint16_t segment, uint16_t offset, uint32_t length) {
  // The sum does not wrap at 1 MB: FFFFh:FFFFh gives 10FFEFh.
  return memory.Host(uint32_t(segment) * 16 + offset, length, Access::ReadWrite);
}

Frame Pc::VisibleFrame() {
  return video ? video->VisibleFrame() : Frame{};
}

Presenter& Pc::presenter() {
  if (!presenter_) {
    SetPresenter(MakePresenter(settings, [this] { return VisibleFrame(); }));
    // Key help set before the presenter existed is handed over now; SetKeyHelp passes later texts
    // on directly.
    if (!keyHelp_.empty()) presenter_->SetKeyHelp(keyHelp_);
  }
  return *presenter_;
}

void Pc::SetKeyHelp(const std::string& text) {
  keyHelp_ = text;
  if (presenter_) presenter_->SetKeyHelp(text);
}

void Pc::SetPresenter(std::unique_ptr<Presenter> p) {
  presenter_ = std::move(p);
  // Null drops the presenter and leaves the clock's mode as it was; the next call of presenter()
  // makes a new one.
  if (!presenter_) return;
  presenter_->SetTime(&inputStatus);
  presenter_->SetInput(&keyboardController, &mouse);
  clock.SetRealTime(presenter_->RealTime());
}

Pc* currentPc = nullptr;

Pc& MakeFirstPc() {
  std::unique_ptr<Pc>& pc = Current();
  if (!pc) pc = std::make_unique<Pc>(SettingsFromEnvironment());
  currentPc = pc.get();
  return *pc;
}

Pc& Reset(const Settings& settings) {
  std::unique_ptr<Pc>& pc = Current();
  // The order matters: the quick pointer is cleared and memoryEpoch moved before the old machine
  // goes, so that no cached far call or kept view still counts as current when its memory is
  // freed. The old machine is destroyed before the new one is built, so two never exist together.
  currentPc = nullptr;
  MemoryMapChanged();
  pc.reset();
  pc = std::make_unique<Pc>(settings);
  currentPc = pc.get();
  return *pc;
}

}  // namespace machine
