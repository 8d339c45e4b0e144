#include <gtest/gtest.h>

#include <memory>

#include <glyf/machine/display/presenter.h>
#include <glyf/machine/pc.h>
#include <glyf/machine/real_mode.h>
#include "support/machine_test.h"

namespace machine {
namespace {

struct Step {
  const char* name;
  uint16_t ax, cx;
  uint16_t axAfter;
  int zf;  // -1: not meaningful
};

// A keyboard nobody types on: polls find nothing (the scripted presenters answer polls
// with Escape once their script is used up).
class IdleKeyboard : public Presenter {
 public:
  uint16_t WaitForKey() override { return kKeyEscape; }
};

// The answers of a real keyboard BIOS to keys stuffed with AH=05h (plain functions 00h and
// 01h hide grey keys' E0h and drop enhanced-only keys; 10h and 11h see them).
TEST(KeyboardBios, AnswersAsCaptured) {
  Settings s;
  s.display = "none";
  Pc& pc = glyf::test::FreshMachine(s);
  pc.SetPresenter(std::make_unique<IdleKeyboard>());
  const Step steps[] = {
      {"K01E", 0x0100, 0, 0x0100, 1},
      {"K11E", 0x1100, 0, 0x1100, 1},
      {"K05a", 0x0500, 0x1E61, 0x0500, -1},
      {"K01a", 0x0100, 0, 0x1E61, 0},
      {"K00a", 0x0000, 0, 0x1E61, -1},
      {"K01x", 0x0161, 0, 0x0161, 1},
      {"K05u", 0x0500, 0x48E0, 0x0500, -1},
      {"K01u", 0x0100, 0, 0x4800, 0},
      {"K00u", 0x0000, 0, 0x4800, -1},
      {"K05U", 0x0500, 0x48E0, 0x0500, -1},
      {"K11U", 0x1100, 0, 0x48E0, 0},
      {"K10U", 0x1000, 0, 0x48E0, -1},
      {"K05F", 0x0500, 0x8500, 0x0500, -1},
      {"K01F", 0x0100, 0, 0x0100, 1},
      {"K11F", 0x1100, 0, 0x1100, 1},
      // The keypad's grey Enter: E00Dh for the enhanced functions, 1C0Dh for the plain ones.
      {"K05E", 0x0500, 0xE00D, 0x0500, -1},
      {"K11E", 0x1100, 0, 0xE00D, 0},
      {"K00E", 0x0000, 0, 0x1C0D, -1},
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(st.name);
    RealModeBlock b{};
    b.eax = st.ax;
    b.ecx = st.cx;
    pc.realMode.Call(0x16, b);
    EXPECT_EQ(b.ax(), st.axAfter);
    if (st.zf >= 0) {
      EXPECT_EQ((b.flags & kZeroFlag) != 0, st.zf == 1);
    }
  }
}

TEST(KeyboardBios, BufferHoldsFifteenKeys) {
  Pc& pc = glyf::test::FreshMachine();
  int stored = 0;
  for (int i = 0; i < 20; ++i) {
    RealModeBlock b{};
    b.eax = 0x0500;
    b.ecx = 0x1E61;
    pc.realMode.Call(0x16, b);
    stored += b.al() == 0;
  }
  EXPECT_EQ(stored, 15);
}

}  // namespace
}  // namespace machine
