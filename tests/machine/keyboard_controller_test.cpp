// Ports 60h and 64h and the shift flags: every scripted press and release arrives as its
// make or break code, in order and one at a time, and the BIOS keeps the shift flags from
// them; the library's KeyHeld and ShiftFlags read them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glyf/machine/pc.h>
#include <glyf/platform/key_state.h>
#include <glyf/platform/keys.h>
#include <glyf/platform/runtime.h>
#include "support/machine_test.h"

namespace machine {
namespace {

Pc& KeyMachine(const std::string& keys) {
  Settings s;
  s.display = "none";
  s.keys = keys;
  return glyf::test::FreshMachine(s);
}

void ToRetrace(Pc& pc, uint64_t n) {
  pc.inputStatus.AdvanceTo(pc.inputStatus.RetraceStart(n));
}

// The codes waiting at port 60h (read without polling for more: a poll of port 64h would
// bring the next scripted key).
std::vector<uint8_t> Waiting(Pc& pc) {
  std::vector<uint8_t> codes;
  while (pc.keyboardController.Waiting())
    codes.push_back(pc.ports.Read(0x60));
  return codes;
}

void WaitForKeys(Pc& pc, int n) {
  for (int i = 0; i < n; ++i) {
    RealModeBlock b{};
    pc.realMode.Call(0x16, b);
  }
}

struct CodeCase {
  const char* name;
  const char* keys;
  int waits;  // key waits (AH = 00h) before the port is read
  std::vector<uint8_t> codes;
};

TEST(KeyboardController, CodesOfScriptedKeys) {
  const CodeCase cases[] = {
      {"pressed_and_released", "a", 1, {0x1E, 0x9E}},
      {"held_until_its_release", "a,a^", 1, {0x1E}},
      {"repeats_while_held", "space*3,space^,x", 3, {0x39, 0x39, 0x39}},
      {"released_before_the_next", "space*2,space^,x", 3, {0x39, 0x39, 0xB9, 0x2D, 0xAD}},
      {"held_and_another", "a,b,a^", 2, {0x1E, 0x30, 0xB0}},
      {"arrow", "up", 1, {0x48, 0xC8}},
      {"function_key", "f10", 1, {0x44, 0xC4}},
      {"script_used_up_escape", "", 1, {0x01, 0x81}},
  };
  for (const CodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Pc& pc = KeyMachine(c.keys);
    WaitForKeys(pc, c.waits);
    EXPECT_EQ(Waiting(pc), c.codes);
  }
}

// The grey keys' codes come after the E0h prefix.
TEST(KeyboardController, GreyKeysPrefixed) {
  Pc& pc = KeyMachine("");
  bool grey = false;
  EXPECT_EQ(MakeCodeOf(0xE00D, grey), 0x1C);  // the keypad's Enter
  EXPECT_TRUE(grey);
  EXPECT_EQ(MakeCodeOf(0x48E0, grey), 0x48);  // the grey up arrow
  EXPECT_TRUE(grey);
  EXPECT_EQ(MakeCodeOf(0x4800, grey), 0x48);
  EXPECT_FALSE(grey);
  EXPECT_EQ(MakeCodeOf(0x8600, grey), 0x58);  // F12
  EXPECT_EQ(MakeCodeOf(0x6800, grey), 0x3B);  // Alt with F1
  pc.keyboardController.Key(0x48, true, true);
  EXPECT_EQ(Waiting(pc), (std::vector<uint8_t>{0xE0, 0xC8}));
}

// A release alone gives a break code and no BIOS key: the key wait gets the next key.
TEST(KeyboardController, ReleaseIsNoBiosKey) {
  Pc& pc = KeyMachine("a,a^,b");
  RealModeBlock b{};
  pc.realMode.Call(0x16, b);
  EXPECT_EQ(b.ax(), 0x1E61);
  b = RealModeBlock{};
  pc.realMode.Call(0x16, b);
  EXPECT_EQ(b.ax(), 0x3062);
  EXPECT_EQ(Waiting(pc), (std::vector<uint8_t>{0x1E, 0x9E, 0x30, 0xB0}));
}

// Port 64h bit 0 is clear with nothing waiting; port 60h then repeats the last code.
TEST(KeyboardController, OutputBufferFlag) {
  Pc& pc = KeyMachine("a@5");
  EXPECT_EQ(pc.ports.Read(0x64) & 1, 0);
  ToRetrace(pc, 5);
  EXPECT_EQ(pc.ports.Read(0x64) & 1, 1);  // the poll brought the scripted key
  EXPECT_EQ(pc.ports.Read(0x60), 0x1E);
  EXPECT_EQ(pc.ports.Read(0x64) & 1, 1);
  EXPECT_EQ(pc.ports.Read(0x60), 0x9E);
  pc.keyboardController.Key(0x10, false);
  EXPECT_EQ(pc.ports.Read(0x60), 0x10);
  EXPECT_EQ(pc.ports.Read(0x60), 0x10);
}

// Two keys held at once and released in turn, as a game polls them between retraces.
TEST(KeyState, TwoKeysHeldAndReleasedInTurn) {
  KeyMachine("left@2,up@4,left^@6,up^@8");
  glyf::ClearKeysHeld();
  constexpr uint8_t kLeft = 0x4B, kUp = 0x48;
  struct Step {
    uint64_t retrace;
    bool left, up;
  };
  const Step steps[] = {
      {1, false, false}, {3, true, false}, {5, true, true}, {7, false, true}, {9, false, false}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.retrace);
    ToRetrace(ThePc(), s.retrace);
    EXPECT_EQ(glyf::KeyHeld(kLeft), s.left);
    EXPECT_EQ(glyf::KeyHeld(kUp), s.up);
  }
}

// Shift flags from the codes: held shifts and ctrl, caps lock toggled once per press
// however long it is held; int 16h AH = 02h and 12h and ShiftFlags agree.
TEST(KeyState, ShiftFlags) {
  Pc& pc = KeyMachine("");
  struct Step {
    const char* name;
    std::vector<uint8_t> codes;
    uint8_t flags, flags2;
  };
  const Step steps[] = {
      {"left_shift", {0x2A}, 0x02, 0x00},
      {"and_right_shift", {0x36}, 0x03, 0x00},
      {"left_shift_up", {0xAA}, 0x01, 0x00},
      {"ctrl", {0xB6, 0x1D}, 0x04, 0x01},
      {"right_alt", {0xE0, 0x38}, 0x0C, 0x01},
      {"caps_held", {0x9D, 0xE0, 0xB8, 0x3A, 0x3A, 0x3A}, 0x40, 0x40},
      {"caps_up", {0xBA}, 0x40, 0x00},
      {"caps_again", {0x3A, 0xBA}, 0x00, 0x00},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    for (uint8_t code : s.codes)
      pc.keyboardController.Code(code);
    RealModeBlock b{};
    b.eax = 0x0200;
    pc.realMode.Call(0x16, b);
    EXPECT_EQ(b.al(), s.flags);
    b.eax = 0x1200;
    pc.realMode.Call(0x16, b);
    EXPECT_EQ(b.al(), s.flags);
    EXPECT_EQ(b.ah() & 0x73, s.flags2 & 0x73);
    EXPECT_EQ(glyf::ShiftFlags(), s.flags | s.flags2 << 8);
  }
}

}  // namespace
}  // namespace machine
