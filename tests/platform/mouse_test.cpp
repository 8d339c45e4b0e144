// The library's mouse calls over the machine's driver: what each returns, in mode 13h and
// without a pointing device.
#include <gtest/gtest.h>

#include <glyf/machine/pc.h>
#include <glyf/machine/vga_card.h>
#include <glyf/platform/mouse.h>
#include "support/machine_test.h"

namespace glyf {
namespace {

// Starts every test on a fresh machine, so counts, limits and position from an earlier test cannot
// carry over.
machine::Pc& Mode13(const char* mouse = "") {
  machine::Settings s;
  s.display = "none";
  s.mouse = mouse;
  machine::Pc& pc = test::FreshMachine(s);
  machine::CardOf(pc)->SetBiosMode(0x13);
  return pc;
}

TEST(Mouse, CallsOverTheDriver) {
  machine::Pc& pc = Mode13();
  ASSERT_EQ(MouseReset(), 3);
  pc.mouse.MoveTo(10, 20);
  pc.mouse.Button(0, true);
  MouseStatus state = MouseState();
  // In mode 13h the driver's x runs at twice the pixel column, so pixel 10 reads as 20, while y
  // stays the pixel row.
  EXPECT_EQ(state.x, 20);
  EXPECT_EQ(state.y, 20);
  EXPECT_EQ(state.buttons, kMouseLeft);
  pc.mouse.Button(0, false);
  const ButtonCount presses = ButtonPresses(0);
  EXPECT_EQ(presses.count, 1);
  EXPECT_EQ(presses.x, 20);
  EXPECT_EQ(ButtonReleases(0).count, 1);
  // Reading a count clears it, so the second call finds 0.
  EXPECT_EQ(ButtonReleases(0).count, 0);
  // Drops the motion gathered so far, so the next read covers only the move from (10, 20) to (15,
  // 10): 5 and -10 pixels, reported doubled as 10 and -20.
  MouseMotion();
  pc.mouse.MoveTo(15, 10);
  const MouseMotionCount motion = MouseMotion();
  EXPECT_EQ(motion.x, 10);
  EXPECT_EQ(motion.y, -20);
  SetMouseLimits(100, 50, 200, 60);
  // The position is clamped to the limits: x 0 rises to 100 and y 100 drops to 60.
  SetMousePosition(0, 100);
  state = MouseState();
  EXPECT_EQ(state.x, 100);
  EXPECT_EQ(state.y, 60);
  int x, y;
  ShowMouse();
  EXPECT_TRUE(pc.mouse.CursorAt(x, y));
  HideMouse();
  EXPECT_FALSE(pc.mouse.CursorAt(x, y));
}

TEST(Mouse, NoPointingDevice) {
  Mode13("none");
  EXPECT_EQ(MouseReset(), 0);
  const MouseStatus state = MouseState();
  EXPECT_EQ(state.x, 0);
  EXPECT_EQ(state.buttons, 0);
}

}  // namespace
}  // namespace glyf
