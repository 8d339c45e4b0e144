#include <glyf/machine/vga_card.h>

#include <algorithm>
#include <cstring>

#include <glyf/machine/display/presenter.h>

namespace machine {

namespace {

constexpr uint32_t kWindowSize = 0x10000;
constexpr uint32_t kBiosDataArea = 0x400;

// The A0000h window: writes land at the write window's position, reads come from the read
// window's position.
class VgaWindowRegion : public Region {
 public:
  explicit VgaWindowRegion(VgaCard& card) : Region(kVgaWindowBase, kWindowSize), card_(card) {}

  uint8_t* Host(uint32_t offset, uint32_t, Access access) override {
    uint8_t* reads = card_.WindowBytes(card_.readWindowIndex());
    uint8_t* writes = card_.WindowBytes(card_.writeWindowIndex());
    switch (access) {
      case Access::Read:
        return reads + offset;
      case Access::Write:
        return writes + offset;
      default:
        // One host pointer cannot read one place and write another.
        return reads == writes ? writes + offset : nullptr;
    }
  }
  bool FollowsWindow() const override { return true; }
  uint8_t* const* MovingHost(Access access) const override {
    switch (access) {
      case Access::Read:
        return card_.WindowBytesAddress(card_.readWindowIndex());
      case Access::Write:
        return card_.WindowBytesAddress(card_.writeWindowIndex());
      default:
        return nullptr;  // reads and writes may be served from two places
    }
  }

 private:
  VgaCard& card_;
};

void PutWord(uint8_t* at, uint16_t value) {
  at[0] = uint8_t(value);
  at[1] = uint8_t(value >> 8);
}

}  // namespace

VgaCard::VgaCard(Pc& pc, const CardProfile& profile)
    : pc_(pc),
      profile_(profile),
      memory_(size_t(profile.memoryBytes) + kWindowSize, 0),
      readWindow_(ReadWindowOfProfile()),
      writeWindow_(WriteWindowOfProfile()),
      video_(memory_.data()),
      granularity_((profile.granularityKb ? profile.granularityKb : 64) * 1024u) {
  // Positions p with p * granularity inside video memory, none for a window that is absent.
  for (uint8_t w = 0; w < 2; ++w)
    positions_[w] =
        WindowExists(w) ? (uint64_t(profile_.memoryBytes) + granularity_ - 1) / granularity_ : 0;
  PlaceWindow(0, 0);
  PlaceWindow(1, 0);
  pc_.memory.Unmap(kVgaWindowBase);
  pc_.memory.Map(std::make_unique<VgaWindowRegion>(*this));
  if (profile_.physBase != 0)
    pc_.physicalDevices.push_back(
        PhysicalDevice{profile_.physBase, profile_.memoryBytes, memory_.data()});
  WriteRom();
  WriteBiosDataArea();
}

VgaCard::~VgaCard() {
  pc_.memory.Unmap(kVgaWindowBase);
  auto& devices = pc_.physicalDevices;
  devices.erase(
      std::remove_if(devices.begin(), devices.end(),
                     [this](const PhysicalDevice& d) { return d.host == memory_.data(); }),
      devices.end());
  if (profile_.physBase != 0 && pc_.memory.Find(profile_.physBase, profile_.memoryBytes))
    pc_.memory.Unmap(profile_.physBase);
  if (profile_.HasWindowRoutine()) pc_.realMode.ClearRoutine(profile_.WindowRoutineLinear());
}

// The video ROM: its signature, the VBE mode list and the OEM string.
void VgaCard::WriteRom() {
  uint8_t* rom = pc_.videoRom()->data();
  rom[0] = 0x55;
  rom[1] = 0xAA;
  rom[2] = uint8_t(kVideoRomSize / 512);
  if (!profile_.vbe) return;
  uint8_t* list = rom + profile_.modeListOffset;
  for (uint16_t mode : profile_.modes) {
    PutWord(list, mode);
    list += 2;
  }
  PutWord(list, 0xFFFF);
  uint8_t* oem = rom + profile_.oemStringOffset;
  std::memcpy(oem, profile_.oemString.c_str(), profile_.oemString.size() + 1);
}

// The BIOS data area's video fields after a mode set.
void VgaCard::WriteBiosDataArea() {
  uint8_t* bda = pc_.conventional()->data() + kBiosDataArea;
  uint16_t pageSize = 0;
  uint8_t rowsLess1 = 24, charHeight = 16;
  if (!graphics_) {
    pageSize = 0x1000;
  } else if (modeNumber_ == 0x13) {
    pageSize = 0x2000;
    charHeight = 8;
  } else {
    charHeight = width_ <= 320 ? 8 : 16;
    rowsLess1 = uint8_t(height_ / charHeight - 1);
  }
  bda[0x49] = biosModeByte_;
  PutWord(bda + 0x4A, columns_);
  PutWord(bda + 0x4C, pageSize);
  PutWord(bda + 0x63, 0x3D4);
  bda[0x65] = 0x29;
  bda[0x84] = rowsLess1;
  PutWord(bda + 0x85, charHeight);
  bda[0x87] = 0x60;
  bda[0x89] = 0x51;
}

bool VgaCard::SetVbeMode(uint16_t bx) {
  if (!profile_.vbe) return false;
  const uint16_t number = bx & 0x3FFF;
  const bool linear = bx & 0x4000, keep = bx & 0x8000;
  if (number < 0x100) {
    if (linear || (number != 0x03 && number != 0x13)) return false;
    SetBiosMode(uint8_t(number | (keep ? 0x80 : 0)));
    return true;
  }
  const VbeModeGeometry* g = FindVbeMode(number);
  // The card shows 256-colour packed-pixel modes only.
  if (!profile_.Lists(number) || !g || g->bitsPerPixel != 8 || g->memoryModel != kPackedPixelModel)
    return false;
  if (uint32_t(g->pitch) * g->height > profile_.memoryBytes) return false;
  // VBE 1.x defines no bit 14; from 2.0 on it asks for a linear frame buffer.
  if (linear && profile_.physBase == 0 && profile_.version >= 0x0200) return false;
  EnterMode(g, uint16_t(bx & 0x7FFF), keep);
  return true;
}

void VgaCard::SetBiosMode(uint8_t al) {
  const uint8_t mode = al & 0x7F;
  if (mode != 0x03 && mode != 0x13) return;
  EnterMode(nullptr, mode, al & 0x80);
}

void VgaCard::EnterMode(const VbeModeGeometry* g, uint16_t reported, bool keepMemory) {
  currentMode_ = reported;
  modeNumber_ = reported & 0x3FFF;
  if (g) {
    graphics_ = true;
    width_ = g->width;
    height_ = g->height;
    pitch_ = g->pitch;
    columns_ = uint8_t(g->width / 8);
    biosModeByte_ = modeNumber_ <= 0x107 ? uint8_t(0x68 + (modeNumber_ - 0x100)) : 0x7F;
  } else if (modeNumber_ == 0x13) {
    graphics_ = true;
    width_ = 320;
    height_ = 200;
    pitch_ = 320;
    columns_ = 40;
    biosModeByte_ = 0x13;
  } else {
    graphics_ = false;
    width_ = height_ = pitch_ = 0;
    columns_ = 80;
    biosModeByte_ = 0x03;
  }
  if (graphics_ && !keepMemory) std::fill(memory_.begin(), memory_.end(), uint8_t(0));
  ++windowEpoch;  // both windows go back to position 0
  PlaceWindow(0, 0);
  PlaceWindow(1, 0);
  if (graphics_)
    dac_.LoadGraphicsPalette();
  else
    dac_.LoadTextPalette();
  WriteBiosDataArea();
  pc_.inputStatus.SetTiming(TimingOfMode(g != nullptr, height_));
  pc_.presenter().ModeChanged();
}

bool VgaCard::WindowExists(uint8_t window) const {
  if (window > 1) return false;
  return (window == 0 ? profile_.winAAttributes : profile_.winBAttributes) & 0x01;
}

bool VgaCard::SetWindow(uint8_t window, uint16_t position) {
  ++windowEpoch;  // the window's host bytes change
  // The BIOS takes the position from DL alone; positions past video memory are refused
  // and leave the window where it was.
  const size_t w = window;
  const size_t low = uint8_t(position);
  if (w > 1 || low >= positions_[w]) return false;
  PlaceWindow(w, low);
  return true;
}

bool VgaCard::GetWindow(uint8_t window, uint16_t& position) const {
  if (!WindowExists(window)) return false;
  position = uint16_t(size_t(windowHost_[window] - video_) / granularity_);
  return true;
}

uint8_t VgaCard::ReadWindowOfProfile() const {
  if (!profile_.vbe) return 0;
  return (profile_.winAAttributes & 0x02) || !(profile_.winBAttributes & 0x02) ? 0 : 1;
}

uint8_t VgaCard::WriteWindowOfProfile() const {
  if (!profile_.vbe) return 0;
  return (profile_.winAAttributes & 0x04) || !(profile_.winBAttributes & 0x04) ? 0 : 1;
}

Frame VgaCard::VisibleFrame() {
  Frame f;
  f.mode = modeNumber_;
  std::copy(dac_.entries().begin(), dac_.entries().end(), f.dac.begin());
  if (!graphics_) return f;
  f.graphics = true;
  f.width = width_;
  f.height = height_;
  f.pitch = pitch_;
  f.pixels = memory_.data();
  // On a 4:3 monitor a pixel is (4 / width) wide and (3 / height) high.
  f.pixelAspect = (4.0 * height_) / (3.0 * width_);
  return f;
}

VgaCard* CardOf(Pc& pc) {
  return dynamic_cast<VgaCard*>(pc.video.get());
}

}  // namespace machine
