// The mouse driver (interrupt 33h): each function's registers in mode 13h (x doubled) and
// a VBE mode, limits, motion counters, press and release counts, the show counter, no
// pointing device, and the mouse script taken one event a call.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <glyf/machine/pc.h>
#include <glyf/machine/vga_card.h>
#include "support/machine_test.h"

namespace machine {
namespace {

// Modes from 100h up go through SetVbeMode, which can fail; lower ones are BIOS modes and fit in 8
// bits. The check is an EXPECT because an ASSERT cannot be used in a function that returns a
// value. Without a mouse script, the pointer moves only when the test moves it.
Pc& MouseMachine(uint16_t mode, const std::string& mouse = "") {
  Settings s;
  s.display = "none";
  s.mouse = mouse;
  Pc& pc = glyf::test::FreshMachine(s);
  if (mode >= 0x100)
    EXPECT_TRUE(CardOf(pc)->SetVbeMode(mode));
  else
    CardOf(pc)->SetBiosMode(uint8_t(mode));
  return pc;
}

// The zero defaults let a case name just the registers it cares about: {0x0003} is function 0003h
// with bx, cx and dx at 0.
struct Registers {
  uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
};

// Runs interrupt 33h on a zeroed block and hands back the low 16 bits of the four registers, so an
// answer can be compared with a Registers value.
Registers Call(Pc& pc, Registers in) {
  RealModeBlock b{};
  b.eax = in.ax;
  b.ebx = in.bx;
  b.ecx = in.cx;
  b.edx = in.dx;
  pc.realMode.Call(0x33, b);
  return Registers{b.ax(), b.bx(), b.cx(), b.dx()};
}

struct DriverCase {
  const char* name;
  uint16_t mode;
  std::function<void(Pc&)> before;  // after a reset (0000h)
  Registers call;
  Registers expected;
};

// Expected values are in the order ax, bx, cx, dx. Functions that leave ax alone are expected to
// return their own number in it. In mode 13h the centre column 160 is reported as 320.
const DriverCase kCases[] = {
    {"reset_13h", 0x13, [](Pc&) {}, {0x0000}, {0xFFFF, 3, 0, 0}},
    {"centre_13h", 0x13, [](Pc&) {}, {0x0003}, {0x0003, 0, 320, 100}},
    {"centre_101h", 0x101, [](Pc&) {}, {0x0003}, {0x0003, 0, 320, 240}},
    {"centre_103h", 0x103, [](Pc&) {}, {0x0003}, {0x0003, 0, 400, 300}},
    {"x_doubled_13h",
     0x13,
     [](Pc& pc) { pc.mouse.MoveTo(100, 50); },
     {0x0003},
     {0x0003, 0, 200, 50}},
    {"last_column_13h",
     0x13,
     [](Pc& pc) { pc.mouse.MoveTo(319, 199); },
     {0x0003},
     {0x0003, 0, 638, 199}},
    {"mode_pixels_101h",
     0x101,
     [](Pc& pc) { pc.mouse.MoveTo(100, 50); },
     {0x0003},
     {0x0003, 0, 100, 50}},
    {"move_clamped_to_screen",
     0x101,
     [](Pc& pc) { pc.mouse.MoveTo(5000, 5000); },
     {0x0003},
     {0x0003, 0, 639, 479}},
    {"buttons",
     0x13,
     [](Pc& pc) {
       // Button n is bit n of bx: buttons 0 and 2 give 1 + 4 = 5.
       pc.mouse.Button(0, true);
       pc.mouse.Button(2, true);
     },
     {0x0003},
     {0x0003, 5, 320, 100}},
    {"set_position",
     0x13,
     [](Pc& pc) {
       // Function 0004h takes the driver's own coordinates, so 10 reads back as 10, where
       // MoveTo(10, 20) would read back as x 20.
       Call(pc, {0x0004, 0, 10, 20});
     },
     {0x0003},
     {0x0003, 0, 10, 20}},
    {"set_position_clamped",
     0x13,
     [](Pc& pc) {
       // The position is signed: FFFFh is -1 and clamps to 0, not to the bottom row. The right
       // limit is 639, one more than the 638 that the last column reports.
       Call(pc, {0x0004, 0, 900, 0xFFFF});
     },
     {0x0003},
     {0x0003, 0, 639, 0}},
    {"horizontal_limits_swapped",
     0x13,
     [](Pc& pc) {
       // Limits given as 200 to 100 are taken as 100 to 200, so moving to 0 stops at 100.
       Call(pc, {0x0007, 0, 200, 100});
       Call(pc, {0x0004, 0, 0, 0});
     },
     {0x0003},
     {0x0003, 0, 100, 0}},
    {"vertical_limits_clamp_now",
     0x13,
     [](Pc& pc) {
       // No move follows: setting the limits alone pulls y from 100 to 40.
       Call(pc, {0x0008, 0, 10, 40});
     },
     {0x0003},
     {0x0003, 0, 320, 40}},
    {"limits_clamp_moves",
     0x101,
     [](Pc& pc) {
       // The limits also hold for moves of the device itself: x 500 stops at 200 and y 10 is
       // raised to 50.
       Call(pc, {0x0007, 0, 100, 200});
       Call(pc, {0x0008, 0, 50, 60});
       pc.mouse.MoveTo(500, 10);
     },
     {0x0003},
     {0x0003, 0, 200, 50}},
    {"mickeys_13h",
     0x13,
     [](Pc& pc) {
       // The first read discards the motion from the centre. Then 10 pixels across count 20, as x
       // is doubled, and 4 pixels down count 8, two for each row.
       pc.mouse.MoveTo(10, 10);
       Call(pc, {0x000B});
       pc.mouse.MoveTo(20, 14);
     },
     {0x000B},
     {0x000B, 0, 20, 8}},
    {"mickeys_negative_101h",
     0x101,
     [](Pc& pc) {
       // Ten pixels left count -10, as x is not doubled here, and three rows up count -6; both
       // come back as 16-bit two's complement.
       pc.mouse.MoveTo(100, 100);
       Call(pc, {0x000B});
       pc.mouse.MoveTo(90, 97);
     },
     {0x000B},
     {0x000B, 0, uint16_t(-10), uint16_t(-6)}},
    {"mickeys_cleared_by_reading",
     0x13,
     [](Pc& pc) {
       pc.mouse.MoveTo(0, 0);
       Call(pc, {0x000B});
     },
     {0x000B},
     {0x000B, 0, 0, 0}},
    {"mickeys_past_limits",
     0x13,
     [](Pc& pc) {
       // Motion is counted even where the limits pin the pointer. It runs from the centre at 320
       // to 30 x 2 = 60, which is -260, although x may only be 0.
       Call(pc, {0x0007, 0, 0, 0});
       Call(pc, {0x000B});
       pc.mouse.MoveTo(30, 100);
     },
     {0x000B},
     {0x000B, 0, uint16_t(-260), 0}},
    {"presses_left",
     0x13,
     [](Pc& pc) {
       // The answer holds the buttons down now (1), the number of presses (2) and the place of the
       // latest press, with x 30 doubled to 60.
       pc.mouse.MoveTo(10, 20);
       pc.mouse.Button(0, true);
       pc.mouse.Button(0, false);
       pc.mouse.MoveTo(30, 40);
       pc.mouse.Button(0, true);
     },
     {0x0005, 0},
     {1, 2, 60, 40}},
    {"presses_cleared_by_asking",
     0x13,
     [](Pc& pc) {
       // Asking clears the count only: the button is still down and the place of the last press is
       // kept.
       pc.mouse.Button(0, true);
       Call(pc, {0x0005, 0});
     },
     {0x0005, 0},
     {1, 0, 320, 100}},
    {"presses_right_not_left",
     0x13,
     [](Pc& pc) { pc.mouse.Button(0, true); },
     {0x0005, 1},
     {1, 0, 0, 0}},
    {"releases_right",
     0x101,
     [](Pc& pc) {
       // The place is that of the release, not of the press before it, and ax is 0 because no
       // button is down any more.
       pc.mouse.Button(1, true);
       pc.mouse.MoveTo(7, 8);
       pc.mouse.Button(1, false);
     },
     {0x0006, 1},
     {0, 1, 7, 8}},
    {"releases_middle_none",
     0x101,
     [](Pc& pc) { pc.mouse.Button(2, true); },
     {0x0006, 2},
     {4, 0, 0, 0}},
};

TEST(MouseDriver, FunctionRegisters) {
  for (const DriverCase& c : kCases) {
    SCOPED_TRACE(c.name);
    Pc& pc = MouseMachine(c.mode);
    // Every case has a new machine and its own reset, so limits, counts and held buttons do not
    // carry over to the next.
    Call(pc, {0x0000});
    c.before(pc);
    const Registers r = Call(pc, c.call);
    EXPECT_EQ(r.ax, c.expected.ax);
    EXPECT_EQ(r.bx, c.expected.bx);
    EXPECT_EQ(r.cx, c.expected.cx);
    EXPECT_EQ(r.dx, c.expected.dx);
  }
}

// The cursor shows while the counter is 0: hidden after a reset, two hides need two shows,
// and extra shows do not raise it above 0.
TEST(MouseDriver, ShowCounter) {
  Pc& pc = MouseMachine(0x13);
  Call(pc, {0x0000});
  int x = -1, y = -1;
  struct Step {
    uint16_t function;
    bool shown;
  };
  // The counter goes from -1 after the reset to 0, stays at 0 on the extra show, then goes to -1,
  // -2, -1 and 0, until the last reset hides the cursor again. Function 0003h leaves it alone.
  const Step steps[] = {{0x0003, false}, {0x0001, true},  {0x0001, true}, {0x0002, false},
                        {0x0002, false}, {0x0001, false}, {0x0001, true}, {0x0000, false}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.function);
    Call(pc, {s.function});
    EXPECT_EQ(pc.mouse.CursorAt(x, y), s.shown);
  }
  // The last step hid the cursor, so it has to be shown again before CursorAt gives a position.
  Call(pc, {0x0001});
  pc.mouse.MoveTo(100, 50);
  ASSERT_TRUE(pc.mouse.CursorAt(x, y));
  EXPECT_EQ(x, 100);  // in the mode's pixels, for the presenters
  EXPECT_EQ(y, 50);
}

// With the script "none" the reset answers 0 in ax instead of FFFFh, which is how a program learns
// that there is no mouse.
TEST(MouseDriver, NoPointingDevice) {
  Pc& pc = MouseMachine(0x13, "none");
  EXPECT_EQ(Call(pc, {0x0000}).ax, 0);
  EXPECT_EQ(Call(pc, {0x0003}).bx, 0);
  int x, y;
  EXPECT_FALSE(pc.mouse.CursorAt(x, y));
}

// One scripted event at each call that reports the mouse, none before its retrace; positions in the
// mode's pixels, reported doubled across in mode 13h.
TEST(MouseDriver, ScriptOneEventACall) {
  Pc& pc = MouseMachine(0x13, "move:100,50;down:left;move:120,60@5;up:left");
  Call(pc, {0x0000});  // a reset and a show report nothing: they take no event
  Call(pc, {0x0001});
  struct Step {
    uint64_t retrace;  // the clock brought there first (0: left alone)
    Registers expected;
  };
  // The third call comes before retrace 5, so it takes nothing and repeats the last state. The
  // release has no time of its own but waits its turn behind the timed move, and once the script
  // is used up the state stays as it is.
  const Step steps[] = {
      {0, {0x0003, 0, 200, 50}}, {0, {0x0003, 1, 200, 50}}, {0, {0x0003, 1, 200, 50}},
      {5, {0x0003, 1, 240, 60}}, {0, {0x0003, 0, 240, 60}}, {0, {0x0003, 0, 240, 60}},
  };
  int n = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(n++);
    if (s.retrace) pc.inputStatus.AdvanceTo(pc.inputStatus.RetraceStart(s.retrace));
    const Registers r = Call(pc, {0x0003});
    EXPECT_EQ(r.bx, s.expected.bx);
    EXPECT_EQ(r.cx, s.expected.cx);
    EXPECT_EQ(r.dx, s.expected.dx);
  }
}

}  // namespace
}  // namespace machine
