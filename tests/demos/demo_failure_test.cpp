// The demos' failure paths: each missing font file gives its own message in text mode and
// exit code 0 with no picture; a card without VBE refuses the mode set.
#include <gtest/gtest.h>

#include "demo_runner.h"

namespace glyf::test {
namespace {

struct Failure {
  const char* program;
  const char* missing;  // run-folder file left out, or nullptr
  const char* card;     // card profile, or ""
  const char* message;  // the one line on standard output
};

const Failure kFailures[] = {
    {"glyfdem2", "WC2.BLF", "", "Error loading font\n"},
    {"glyfdem3", "VORN.BMF", "", "Error loading font\n"},
    {"glyfdem4", "VORNMC.BMF", "", "Error loading font\n"},
    {"glyfdem4", "VORN3D.BMF", "", "Error loading font\n"},
    {"glyfdem5", "WC2.BLF", "", "Error loading font\n"},
    {"glyfdem5", "COURIER.DPF", "", "Error loading font\n"},
    {"glyfdem6", "ROM8X8.DPF", "", "Error loading font file: ROM8X8.DPF\n"},
    {"glyfdem6", "ROMAN1.DPF", "", "Error loading font file: ROMAN1.DPF\n"},
    {"glyfdem7", "WC2.BLF", "", "Error loading font file: WC2.BLF\n"},
    {"glyfdem7", "ROMAN1.DPF", "", "Error loading font file: ROMAN1.DPF\n"},
    {"glyfdem8", "WC2.BLF", "", "Error loading font\n"},
    {"glyfdem8", "ROM8X8.DPF", "", "Error loading font\n"},
    {"glyfdem2", nullptr, "vga", "Error setting video mode\n"},
    {"glyfdem3", nullptr, "vga", "Error setting video mode\n"},
    {"glyfdem4", nullptr, "vga", "Error setting video mode\n"},
    {"glyfdem5", nullptr, "vga", "Error setting video mode\n"},
    {"glyfdem6", nullptr, "vga", "Error setting video mode\n"},
    {"glyfdem7", nullptr, "vga", "Error setting video mode\n"},
};

TEST(DemoFailures, EachGivesItsMessageAndExitCodeZero) {
  for (const Failure& f : kFailures) {
    SCOPED_TRACE(std::string(f.program) + " " + (f.missing ? f.missing : f.card));
    DemoOptions options;
    if (f.missing) options.omit.push_back(f.missing);
    options.card = f.card;
    DemoRun run = RunDemo(f.program, options);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, f.message);
    EXPECT_TRUE(run.frames.empty());  // no key was waited for: the mode was never entered
  }
}

// Only the first missing font is reported; the second is not tried.
TEST(DemoFailures, MissingFirstFontStopsBeforeTheSecond) {
  DemoRun run = RunDemo("glyfdem5", Omitting({"WC2.BLF", "COURIER.DPF"}));
  EXPECT_EQ(run.out, "Error loading font\n");
}

// A scroller whose text file cannot be read ends with the input/output error report.
TEST(DemoFailures, ScrollerWithoutItsTextEndsWithTheInputOutputReport) {
  for (const char* program : {"glyfdem6", "glyfdem7"}) {
    SCOPED_TRACE(program);
    std::string text = std::string("GLYFDEM") + program[7] + ".cpp";
    DemoRun run = RunDemo(program, Omitting({text}));
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.err.find("input/output error"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(text), std::string::npos) << run.err;
    EXPECT_TRUE(run.frames.empty());
  }
}

}  // namespace
}  // namespace glyf::test
