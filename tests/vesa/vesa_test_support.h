// Helpers of the VesaScreen tests: a machine with a given card (a named profile or one
// made for the test), a VesaScreen that is destroyed with its owner, and the card's view
// of video memory.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <glyf/machine/card_profiles.h>
#include <glyf/machine/vga_card.h>
#include <glyf/vesa/vesa_screen.h>
#include "support/machine_test.h"
#include "support/surface_support.h"

namespace glyf::test {

// A fresh machine with the named profile's card; the library settings back at false.
inline machine::Pc& MachineWithCard(const std::string& profile) {
  machine::Settings s;
  s.card = profile;
  DisableLinearBuffer = false;
  ForceBiosWindow = false;
  return FreshMachine(s);
}

// A fresh machine whose card answers as a profile made for the test.
inline machine::Pc& MachineWithCard(const machine::CardProfile& profile) {
  machine::Pc& pc = MachineWithCard("s3");
  machine::InstallCard(pc, profile);
  return pc;
}

inline machine::CardProfile ProfileLike(const std::string& name) {
  const machine::CardProfile* p = machine::FindCardProfile(name);
  EXPECT_NE(p, nullptr);
  return *p;
}

struct VesaDeleter {
  void operator()(VesaScreen* s) const {
    s->Destroy();
    delete s;
  }
};
using VesaPtr = std::unique_ptr<VesaScreen, VesaDeleter>;
inline VesaPtr MakeVesa() {
  return VesaPtr(new VesaScreen);
}

inline machine::VgaCard& CardOfMachine() {
  return *machine::CardOf(machine::ThePc());
}

// The visible frame as the card shows it: rows 0..maxY, columns 0..maxX.
inline std::vector<uint8_t> VisiblePixels() {
  machine::Frame f = machine::ThePc().VisibleFrame();
  std::vector<uint8_t> out;
  for (uint32_t y = 0; y < f.height; ++y)
    out.insert(out.end(), f.pixels + y * f.pitch, f.pixels + y * f.pitch + f.width);
  return out;
}

// The card's current mode as function 4F03h reports it.
inline uint16_t CurrentMode() {
  return CardOfMachine().currentMode();
}

// How often the library moved a window, by either path.
inline uint32_t WindowMoves() {
  const machine::VgaCard& c = CardOfMachine();
  return c.windowSetsByInterrupt + c.windowSetsByRoutine;
}

// A banked screen (the s3 card, its linear buffer not used) in the mode of the test's
// parameter, beside a memory surface of its size.
class BankedModeTest : public testing::TestWithParam<uint16_t> {
 protected:
  void SetUp() override {
    MachineWithCard("s3");
    DisableLinearBuffer = true;
    v_ = MakeVesa();
    v_->ApplyMode(GetParam());
    DisableLinearBuffer = false;
    ASSERT_EQ(v_->linearFrameBuffer, 0);
    memory_ = MakeSurface(uint16_t(v_->maxX + 1), uint16_t(v_->maxY + 1));
  }
  VesaScreen& v() { return *v_; }
  Screen& memory() { return *memory_; }
  void ExpectSame() { ASSERT_EQ(VisiblePixels(), Pixels(memory(), 0, 0, v().maxX, v().maxY)); }

 private:
  VesaPtr v_;
  ScreenPtr memory_;
};

// The name of a test instance by its mode: "mode101".
inline std::string ModeName(const testing::TestParamInfo<uint16_t>& i) {
  char name[16];
  std::snprintf(name, sizeof name, "mode%x", unsigned(i.param));
  return std::string(name);
}

}  // namespace glyf::test
