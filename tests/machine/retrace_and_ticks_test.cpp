// The machine's time: the input status register's timing per mode, retrace waits, the BIOS
// tick count and interrupt 1Ah, and scripted keys with retrace times, all on the headless
// (virtual) clock.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include <glyf/machine/bios_clock.h>
#include <glyf/machine/key_script.h>
#include <glyf/machine/pc.h>
#include <glyf/machine/vga_card.h>
#include <glyf/platform/keys.h>
#include <glyf/platform/retrace.h>
#include <glyf/platform/runtime.h>
#include <glyf/platform/timer.h>
#include "support/machine_test.h"

namespace machine {
namespace {

constexpr uint64_t kSecond = 1000000000;

struct ModeTiming {
  const char* name;
  bool vbe;
  uint16_t mode;
  uint32_t hz, totalLines, visibleLines, retraceLines;
};

// Mode 13h and text mode at 70 Hz, the VBE modes at 60 Hz; a retrace of a few percent.
const ModeTiming kModes[] = {
    {"text_03h", false, 0x03, 70, 449, 400, 14},
    {"mode_13h", false, 0x13, 70, 449, 400, 14},
    {"vbe_101h", true, 0x101, 60, 525, 480, 15},
    {"vbe_103h", true, 0x103, 60, 656, 600, 19},
};

Pc& MachineInMode(const ModeTiming& m, const std::string& keys = "") {
  Settings s;
  s.display = "none";
  s.keys = keys;
  Pc& pc = glyf::test::FreshMachine(s);
  VgaCard* card = CardOf(pc);
  if (m.vbe)
    EXPECT_TRUE(card->SetVbeMode(m.mode));
  else
    card->SetBiosMode(uint8_t(m.mode));
  return pc;
}

// Sampled evenly over whole frames, bit 3 is set for the retrace's share of the lines and
// bit 0 for every line not shown plus the last fifth of each shown one; bit 3 implies bit 0
// and no other bit is ever set.
TEST(InputStatus, TimingOfEachMode) {
  for (const ModeTiming& m : kModes) {
    SCOPED_TRACE(m.name);
    Pc& pc = MachineInMode(m);
    const RetraceTimeline& timeline = pc.inputStatus.timeline();
    EXPECT_EQ(timeline.timing().hz, m.hz);
    EXPECT_EQ(timeline.timing().totalLines, m.totalLines);
    const uint64_t start = pc.clock.Now();
    const int samples = 200000;  // over 4 frames
    int retrace = 0, disabled = 0, other = 0, retraceWithoutDisabled = 0;
    for (int i = 0; i < samples; ++i) {
      const uint64_t t = start + uint64_t(4) * kSecond * i / (uint64_t(m.hz) * samples);
      const uint8_t status = timeline.StatusAt(t);
      retrace += (status & 8) != 0;
      disabled += (status & 1) != 0;
      other += (status & ~9) != 0;
      retraceWithoutDisabled += (status & 8) && !(status & 1);
    }
    const double lines = m.totalLines;
    EXPECT_NEAR(double(retrace) / samples, m.retraceLines / lines, 0.001);
    const double disabledShare = (lines - m.visibleLines + 0.2 * m.visibleLines) / lines;
    EXPECT_NEAR(double(disabled) / samples, disabledShare, 0.002);
    EXPECT_GT(double(retrace) / samples, 0.02);
    EXPECT_LT(double(retrace) / samples, 0.05);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(retraceWithoutDisabled, 0);
  }
}

// WaitRetrace ends at the first nanosecond of each retrace: a second's worth of waits after
// the mode set ends with the mode's last retrace of that second, each one retrace wait.
TEST(InputStatus, WaitRetraceKeepsTheModesRate) {
  for (const ModeTiming& m : kModes) {
    SCOPED_TRACE(m.name);
    Pc& pc = MachineInMode(m);
    const uint64_t start = pc.clock.Now(), retraces = pc.inputStatus.Retraces();
    const uint64_t waits = pc.inputStatus.retraceWaits();
    for (uint32_t i = 1; i <= m.hz; ++i) {
      glyf::WaitRetrace();
      // Retrace i begins at line (i - 1) x total + (total - retrace) of this timing.
      const uint64_t lines = uint64_t(i - 1) * m.totalLines + (m.totalLines - m.retraceLines);
      const uint64_t perSecond = uint64_t(m.hz) * m.totalLines;
      const uint64_t begins = start + (lines * kSecond + perSecond - 1) / perSecond;
      ASSERT_GE(pc.clock.Now(), begins);
      ASSERT_LE(pc.clock.Now(), begins + kPollStepNs);  // the read that saw it stepped on
    }
    EXPECT_EQ(pc.inputStatus.Retraces(), retraces + m.hz);
    EXPECT_EQ(pc.inputStatus.retraceWaits(), waits + m.hz);
    const double elapsed = double(pc.clock.Now() - start) / kSecond;
    EXPECT_NEAR(elapsed, 1.0 - double(m.retraceLines) / (m.totalLines * m.hz), 1e-5);
  }
}

// A read during a retrace does not count as a new one, and each read steps the clock.
TEST(InputStatus, ReadsStepTheClockAndOnlyAnEdgeIsAWait) {
  Pc& pc = MachineInMode(kModes[1]);
  glyf::WaitRetrace();
  const uint64_t waits = pc.inputStatus.retraceWaits();
  const uint64_t before = pc.clock.Now();
  EXPECT_TRUE(glyf::InPort(0x3DA) & 8);
  EXPECT_EQ(pc.clock.Now(), before + kPollStepNs);
  EXPECT_TRUE(glyf::InPort(0x3DA) & 8);
  EXPECT_EQ(pc.inputStatus.retraceWaits(), waits);
  glyf::WaitRetrace();
  EXPECT_EQ(pc.inputStatus.retraceWaits(), waits + 1);
}

// A mode set starts its frames afresh; retraces keep counting from the machine's start.
TEST(InputStatus, RetracesCountOnAcrossModeSets) {
  Pc& pc = MachineInMode(kModes[1]);
  for (int i = 0; i < 5; ++i)
    glyf::WaitRetrace();
  const uint64_t counted = pc.inputStatus.Retraces();
  ASSERT_TRUE(CardOf(pc)->SetVbeMode(0x101));
  EXPECT_EQ(pc.inputStatus.Retraces(), counted);
  EXPECT_EQ(pc.inputStatus.timeline().timing().hz, 60u);
  glyf::WaitRetrace();
  EXPECT_EQ(pc.inputStatus.Retraces(), counted + 1);
}

// Retrace n begins at the first nanosecond at which n retraces have begun, for each timing
// and across a mode set made in the middle of a retrace.
TEST(RetraceTimeline, StartsAndCountsAgree) {
  RetraceTimeline timeline;
  uint64_t n = 1;
  for (const ModeTiming& m : kModes) {
    SCOPED_TRACE(m.name);
    for (const uint64_t end = n + 3 * m.hz; n < end; ++n) {
      const uint64_t start = timeline.RetraceStart(n);
      ASSERT_EQ(timeline.RetracesBy(start), n);
      ASSERT_EQ(timeline.RetracesBy(start - 1), n - 1);
      ASSERT_TRUE(timeline.StatusAt(start) & kStatusRetrace);
      ASSERT_FALSE(timeline.StatusAt(start - 1) & kStatusRetrace);
    }
    // The next mode set comes 0.1 ms into retrace n - 1, which stays counted.
    const uint64_t during = timeline.RetraceStart(n - 1) + 100000;
    ASSERT_TRUE(timeline.StatusAt(during) & kStatusRetrace);
    timeline.Start(TimingOfMode(m.vbe, m.vbe ? 600 : 0), during);
    EXPECT_EQ(timeline.RetracesBy(during), n - 1);
    EXPECT_FALSE(timeline.StatusAt(during) & kStatusRetrace);  // a new frame starts shown
  }
}

struct TickCase {
  const char* name;
  uint64_t ns;
  uint64_t ticks;
};

// floor(ns x 18.2065 / 1e9), exactly, far past where a plain 64-bit product would overflow.
TEST(BiosClock, TicksFollowTheFormula) {
  const TickCase cases[] = {
      {"start", 0, 0},
      {"just before the first", 54925438, 0},  // 1e13 / 182065 = 54925438.7 ns
      {"the first", 54925439, 1},
      {"one second", kSecond, 18},
      {"ten seconds", 10 * kSecond, 182},
      {"an hour", 3600 * kSecond, 65543},
      {"a day", 86400 * kSecond, 1573041},
      {"a year", 31536000 * kSecond, 574160184},
  };
  for (const TickCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TicksAt(c.ns), c.ticks);
  }
}

// After a virtual second the count reads 18, through memory and through interrupt 1Ah.
TEST(BiosClock, CountAfterAVirtualSecond) {
  Pc& pc = glyf::test::FreshMachine();
  EXPECT_EQ(glyf::TimerTicks(), 0u);
  pc.clock.AdvanceTo(kSecond);
  EXPECT_EQ(glyf::TimerTicks(), 18u);
  RealModeBlock b{};
  pc.realMode.Call(0x1A, b);
  EXPECT_EQ(b.cx(), 0);
  EXPECT_EQ(b.dx(), 18);
  EXPECT_EQ(b.al(), 0);
}

// At 1800B0h ticks the count starts again from 0 and the midnight flag is set; interrupt
// 1Ah reports the flag once and clears it.
TEST(BiosClock, RollsOverAtMidnight) {
  Pc& pc = glyf::test::FreshMachine();
  const uint64_t dayNs = (uint64_t(kTicksPerDay) * 10000000000000ull + 182064) / 182065;
  pc.clock.AdvanceTo(dayNs - 60 * kSecond);
  EXPECT_EQ(glyf::TimerTicks(), kTicksPerDay - 1093);  // a minute before: 1092.4 ticks left
  pc.clock.AdvanceTo(dayNs);
  EXPECT_EQ(glyf::TimerTicks(), 0u);
  EXPECT_EQ(pc.conventional()->data()[kMidnightFlagAddress], 1);
  RealModeBlock b{};
  pc.realMode.Call(0x1A, b);
  EXPECT_EQ(b.al(), 1);
  EXPECT_EQ(uint32_t(b.cx()) << 16 | b.dx(), 0u);
  b = RealModeBlock{};
  pc.realMode.Call(0x1A, b);
  EXPECT_EQ(b.al(), 0);
  EXPECT_EQ(pc.conventional()->data()[kMidnightFlagAddress], 0);
}

// A loop polling the count ends on the headless clock: each read steps it on.
TEST(BiosClock, PollingLoopEnds) {
  Pc& pc = glyf::test::FreshMachine();
  const uint32_t start = glyf::TimerTicks();
  while (glyf::TimerTicks() < start + 18) {
  }
  EXPECT_NEAR(double(pc.clock.Now()) / kSecond, 18 / 18.2065, 1e-5);
}

// Keys with retrace times: a poll sees each key from its retrace on, a wait moves the clock
// to it, and once the script is used up polls and waits see Escape.
TEST(ScriptedKeys, PollingLoopEndsOnTheScriptsKeys) {
  Pc& pc = MachineInMode(kModes[1], "space@10,a,esc@30");
  uint64_t frames = 0;
  while (!glyf::KeyReady()) {
    glyf::WaitRetrace();
    ++frames;
  }
  EXPECT_EQ(frames, 10u);
  EXPECT_EQ(pc.inputStatus.Retraces(), 10u);
  EXPECT_EQ(glyf::GetKey(), ' ');
  EXPECT_TRUE(glyf::KeyReady());  // no time: ready at once
  EXPECT_EQ(glyf::GetKey(), 'a');
  EXPECT_FALSE(glyf::KeyReady());
  EXPECT_EQ(glyf::GetKey(), 27);  // waits until retrace 30
  EXPECT_EQ(pc.inputStatus.Retraces(), 30u);
  EXPECT_EQ(pc.clock.Now(), pc.inputStatus.RetraceStart(30));
  EXPECT_TRUE(glyf::KeyReady());
  EXPECT_EQ(glyf::GetKey(), 27);
}

// A loop that only polls the keyboard ends too: each poll steps the clock on.
TEST(ScriptedKeys, BusyPollingReachesATimedKey) {
  Pc& pc = MachineInMode(kModes[1], "q@20");
  while (!glyf::KeyReady()) {
  }
  EXPECT_EQ(pc.inputStatus.Retraces(), 20u);
  // Within a step of the retrace when the key was seen, then that poll's own step.
  EXPECT_LT(pc.clock.Now() - pc.inputStatus.RetraceStart(20), 2 * kPollStepNs);
  EXPECT_EQ(glyf::GetKey(), 'q');
}

// A time already passed makes the key ready at once; a wait never moves the clock back.
TEST(ScriptedKeys, PastTimeIsReadyAtOnce) {
  Pc& pc = MachineInMode(kModes[2], "x@3");
  for (int i = 0; i < 5; ++i)
    glyf::WaitRetrace();
  const uint64_t now = pc.clock.Now();
  EXPECT_EQ(glyf::GetKey(), 'x');
  EXPECT_EQ(pc.clock.Now(), now);
}

TEST(KeyScriptTimes, EntriesCarryTheirRetrace) {
  KeyScript script("esc@140,@,@@7,a@0,f1@12,b*2@5");
  const ScriptedKey expected[] = {{0x011B, 140}, {0x0340, 0}, {0x0340, 7}, {0x1E61, 0},
                                  {0x3B00, 12},  {0x3062, 5}, {0x3062, 5}};
  for (const ScriptedKey& e : expected) {
    const ScriptedKey got = script.NextEntry();
    EXPECT_EQ(got.key, e.key);
    EXPECT_EQ(got.retrace, e.retrace);
  }
  EXPECT_TRUE(script.Empty());
}

TEST(KeyScriptTimesDeathTest, BadTimeIsAOneLineError) {
  for (const char* bad : {"esc@", "esc@x", "esc@-1", "esc@1.5", "esc@9999999999999"}) {
    SCOPED_TRACE(bad);
    EXPECT_EXIT(KeyScript{bad}, ::testing::ExitedWithCode(2),
                std::string("GLYF_KEYS: bad retrace time in '") + bad + "'");
  }
}

}  // namespace
}  // namespace machine
