// Mode setting under failures of the emulated PC: no VBE BIOS, a mode the BIOS refuses, no
// conventional memory for the information blocks, a failed physical mapping, and each DPMI
// descriptor call of the linear-frame-buffer path failing in turn. A refused mode set
// changes nothing, and the screen then draws nothing anywhere; a mode entered despite a
// failure draws where it is seen; every path gives back what it took when destroyed
// (only a linear frame buffer's selector stays, as it lasts until the program ends).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include <glyf/machine/vga_card.h>
#include <glyf/screen/startup.h>
#include "reliability/reliability_support.h"
#include "support/surface_support.h"

namespace glyf::reliability {
namespace {

uint16_t CurrentMode(machine::Pc& pc) {
  return machine::CardOf(pc)->currentMode();
}

std::vector<uint8_t> VideoMemory(machine::Pc& pc) {
  machine::VgaCard& card = *machine::CardOf(pc);
  return std::vector<uint8_t>(card.memory(), card.memory() + card.memorySize());
}

// Every device operation and a few generic ones, on a screen that may have no mode.
void DrawEverything(VesaScreen& v) {
  test::Block sprite(Bytes{0, 0, 0, 0, 3, 0, 0, 0, 2, 0, 1, 0, 0, 4, 0, 1, 2, 3, 4});
  auto source = test::MakeSurface(32, 16);
  test::FillPattern(*source, 3);
  Bytes imageBytes(4 + 8 * 8, 0x11);  // an 8 x 8 image block
  imageBytes[0] = 8, imageBytes[1] = 0, imageBytes[2] = 8, imageBytes[3] = 0;
  test::Block image(imageBytes);
  v.Clear(1);
  v.PutPixel(5, 5, 2);
  v.HLine(-10, 1000, 7, 3);
  v.VLine(9, -10, 1000, 4);
  v.Line(-50, -50, 2000, 900, 5);
  v.FillCircle(100, 100, 60, 6);
  v.PutSprite(20, 20, sprite.At());
  v.PutImage(30, 30, image.At());
  v.CopyRect(0, 0, *source, 0, 0, 31, 15);
  v.CopyScreen(*source);
  v.StretchRect(0, 0, 99, 99, *source, 0, 0, 31, 15);
  v.FlipHorizontal();
  v.FlipVertical();
  (void)v.GetPixel(5, 5);
}

struct RefusedCase {
  const char* name;
  const char* card;
  uint16_t mode;
  bool apply;  // ApplyMode instead of SetMode
  std::function<void(machine::Pc&)> fault;
};

TEST(ModeFaultsTest, ARefusedModeChangesNothingAndDrawsNowhere) {
  const RefusedCase cases[] = {
      {"no VBE, mode 101h", "vga", 0x101, false, nullptr},
      {"no VBE, mode 13h through SetMode", "vga", 0x13, false, nullptr},
      {"no VBE, mode 103h entered without checks", "vga", 0x103, true, nullptr},
      {"mode number below 100h", "s3", 0x12, false, nullptr},
      {"mode not in the BIOS's list", "s3", 0x1FF, false, nullptr},
      {"mode not in the split card's list", "vbe12-split", 0x107, false, nullptr},
      {"no conventional memory, mode 101h", "s3", 0x101, false,
       [](machine::Pc& pc) { pc.faults.noConventionalMemory = true; }},
      {"no conventional memory, mode 13h through SetMode", "s3", 0x13, false,
       [](machine::Pc& pc) { pc.faults.noConventionalMemory = true; }},
      {"no conventional memory, mode 103h entered without checks", "s3", 0x103, true,
       [](machine::Pc& pc) { pc.faults.noConventionalMemory = true; }},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.name);
    machine::Pc& pc = MachineWithCard(c.card);
    const Resources before = Count(pc);
    if (c.fault) c.fault(pc);
    auto* v = new VesaScreen;
    if (c.apply) {
      ASSERT_NO_THROW(v->ApplyMode(c.mode));
    } else {
      EXPECT_FALSE(v->SetMode(c.mode));
    }
    EXPECT_EQ(v->modeSet, 0);
    EXPECT_EQ(v->selector, 0);
    EXPECT_EQ(v->kind, None);
    EXPECT_EQ(CurrentMode(pc), 0x03) << "no mode set reached the BIOS";

    const std::vector<uint8_t> memory = VideoMemory(pc);
    ASSERT_NO_THROW(DrawEverything(*v));
    EXPECT_EQ(v->GetPixel(5, 5), TransparentColour);
    EXPECT_TRUE(VideoMemory(pc) == memory) << "a screen without a mode drew into video memory";

    v->Destroy();
    delete v;
    EXPECT_EQ(CurrentMode(pc), 0x03);
    EXPECT_EQ(Count(pc), before) << "the window selector and the blocks went back";
  }
}

struct EnteredCase {
  std::string name;
  std::function<void(machine::Pc&)> fault;
  bool linear;  // the frame buffer is still used
};

TEST(ModeFaultsTest, AModeEnteredDespiteAFailureDrawsWhereItIsSeen) {
  std::vector<EnteredCase> cases = {
      {"no fault", nullptr, true},
      {"physical mapping fails", [](machine::Pc& pc) { pc.faults.failPhysicalMapping = true; },
       false},
  };
  // The frame buffer's selector takes six descriptor calls: allocate it, read and write its
  // descriptor, read its access rights, read and write them back. Any of them failing
  // leaves the mode banked; a seventh is not made.
  for (int call = 0; call < 7; ++call)
    cases.push_back({"descriptor call " + std::to_string(call) + " fails",
                     [call](machine::Pc& pc) { pc.faults.failDescriptorCallAfter = call; },
                     call == 6});
  for (const EnteredCase& c : cases) {
    SCOPED_TRACE(c.name);
    machine::Pc& pc = MachineWithCard("s3");
    const Resources before = Count(pc);
    auto* v = new VesaScreen;
    if (c.fault) c.fault(pc);
    ASSERT_TRUE(v->SetMode(0x101));
    pc.faults = machine::Faults{};
    EXPECT_EQ(v->modeSet, 1);
    const bool linear = v->linearFrameBuffer;
    EXPECT_EQ(linear, c.linear);
    EXPECT_EQ(v->selector == SelA000, !linear);
    if (!linear) {
      EXPECT_EQ(CurrentMode(pc), 0x0101) << "banked: entered without bit 14";
    }

    ASSERT_NO_THROW(DrawEverything(*v));
    v->Clear(0);
    v->HLine(0, 639, 479, 0x66);
    v->PutPixel(0, 0, 0x55);
    const machine::Frame frame = pc.VisibleFrame();
    ASSERT_EQ(frame.width, 640u);
    ASSERT_EQ(frame.height, 480u);
    EXPECT_EQ(frame.pixels[0], 0x55);
    EXPECT_EQ(frame.pixels[479 * frame.pitch + 639], 0x66);
    EXPECT_EQ(v->GetPixel(639, 479), 0x66);

    v->Destroy();
    delete v;
    EXPECT_EQ(CurrentMode(pc), 0x03);
    Resources kept = before;
    kept.descriptors += linear;  // the frame buffer's selector lasts until the program ends
    EXPECT_EQ(Count(pc), kept);
  }
}

}  // namespace
}  // namespace glyf::reliability
