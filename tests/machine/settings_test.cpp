// The settings of the emulated PC are read strictly: a value that is not allowed ends the
// program with one line naming the setting and the value, exit code 2; allowed values and
// unset settings give what they say.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <glyf/machine/settings.h>

namespace machine {
namespace {

// OnlySetting clears just these names, so a setting used by a case but absent from this list would
// stay in the environment and be read by the cases that follow.
const char* const kSettings[] = {"GLYF_DISPLAY", "GLYF_FRAMES", "GLYF_FRAMES_AT",
                                 "GLYF_KEYS",    "GLYF_CARD",   "GLYF_SCALE",
                                 "GLYF_MEMORY",  "GLYF_MOUSE",  "GLYF_CURSOR"};

// The environment of one case: every setting unset but the one given.
void OnlySetting(const char* name, const char* value) {
  // Clearing comes first because a variable inherited from the shell, or left by the previous
  // call, would otherwise be read along with the one under test.
  for (const char* s : kSettings)
    unsetenv(s);
  // The 1 makes setenv overwrite an existing value. An empty value still creates the variable, so
  // the cases with "" test a variable that is present but empty.
  setenv(name, value, 1);
}

// Text matched literally inside a death test's regular expression.
std::string Literally(const std::string& text) {
  std::string out;
  for (char c : text) {
    // Each special character gets a backslash: '+2' becomes '\+2', and the brackets around the
    // allowed values match as plain brackets instead of forming a group.
    if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) out += '\\';
    out += c;
  }
  return out;
}

// All bad mouse values share one explanation, so only the quoted value differs; it is the whole
// setting, even when just one of its parts is wrong, as in "move:1,2;down:thumb".
std::string kBadMouse(const std::string& value) {
  return "GLYF_MOUSE: bad value '" + value +
         "' (none, or move:X,Y, down:B and up:B (B left, right or middle), each may take @N, "
         "separated by ;)";
}

TEST(SettingsTest, AValueNotAllowedIsOneLineNamingItAndExitCodeTwo) {
  struct Case {
    const char* name;
    const char* value;
    std::string line;  // the whole line on standard error
  };
  // The scale cases sit just outside both ends (0 and 1000001), and add text that a lenient parser
  // such as strtol would take: a leading space, a plus sign, trailing letters. The 23-digit number
  // does not fit in 64 bits, so it must be refused and not wrap round into the range.
  const Case cases[] = {
      {"GLYF_SCALE", "abc", "GLYF_SCALE: bad value 'abc' (a whole number from 1 to 1000000)"},
      {"GLYF_SCALE", "-1", "GLYF_SCALE: bad value '-1' (a whole number from 1 to 1000000)"},
      {"GLYF_SCALE", "0", "GLYF_SCALE: bad value '0' (a whole number from 1 to 1000000)"},
      {"GLYF_SCALE", "2x", "GLYF_SCALE: bad value '2x' (a whole number from 1 to 1000000)"},
      {"GLYF_SCALE", " 2", "GLYF_SCALE: bad value ' 2' (a whole number from 1 to 1000000)"},
      {"GLYF_SCALE", "+2", "GLYF_SCALE: bad value '+2' (a whole number from 1 to 1000000)"},
      {"GLYF_SCALE", "1000001",
       "GLYF_SCALE: bad value '1000001' (a whole number from 1 to 1000000)"},
      {"GLYF_SCALE", "99999999999999999999999",
       "GLYF_SCALE: bad value '99999999999999999999999' (a whole number from 1 to 1000000)"},
      {"GLYF_DISPLAY", "vga", "GLYF_DISPLAY: bad value 'vga' (window, png or none)"},
      {"GLYF_DISPLAY", "PNG", "GLYF_DISPLAY: bad value 'PNG' (window, png or none)"},
      {"GLYF_CARD", "cga",
       "GLYF_CARD: bad value 'cga' (s3, s3-banked, vbe12-split, universal, nofunc, vga)"},
      {"GLYF_KEYS", "esc,bogus", "GLYF_KEYS: unknown key name 'bogus'"},
      {"GLYF_MEMORY", "64M", "GLYF_MEMORY: bad value '64M' (whole MiB from 1 to 3072)"},
      {"GLYF_FRAMES_AT", "vsync", "GLYF_FRAMES_AT: bad value 'vsync' (keys or retrace)"},
      {"GLYF_MOUSE", "move:1", kBadMouse("move:1")},
      {"GLYF_MOUSE", "move:1,2;down:thumb", kBadMouse("move:1,2;down:thumb")},
      {"GLYF_MOUSE", "up:left@x", kBadMouse("up:left@x")},
      {"GLYF_MOUSE", "move:-1,2", kBadMouse("move:-1,2")},
      {"GLYF_MOUSE", "on", kBadMouse("on")},
      {"GLYF_CURSOR", "yes", "GLYF_CURSOR: bad value 'yes' (on or off)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "=" + c.value);
    // The statement runs in a child process, so neither the exit nor the changed environment
    // reaches this one. If the value is wrongly accepted, exit(0) ends the child with a code other
    // than 2 and the case fails. The anchors ^ and \n$ make the line the whole of standard error,
    // so an extra message fails too.
    EXPECT_EXIT(
        {
          OnlySetting(c.name, c.value);
          SettingsFromEnvironment();
          std::exit(0);
        },
        testing::ExitedWithCode(2), "^" + Literally(c.line) + "\n$");
  }
}

TEST(SettingsTest, AllowedValuesAndUnsetSettings) {
  OnlySetting("GLYF_SCALE", "3");
  EXPECT_EQ(SettingsFromEnvironment().scale, 3);
  OnlySetting("GLYF_SCALE", "100000");  // taken; the window lowers it to fit the screen
  EXPECT_EQ(SettingsFromEnvironment().scale, 100000);
  OnlySetting("GLYF_SCALE", "");  // empty is unset: fit the screen
  EXPECT_EQ(SettingsFromEnvironment().scale, 0);
  OnlySetting("GLYF_DISPLAY", "none");
  EXPECT_EQ(SettingsFromEnvironment().display, "none");
  OnlySetting("GLYF_CARD", "vbe12-split");
  EXPECT_EQ(SettingsFromEnvironment().card, "vbe12-split");
  OnlySetting("GLYF_KEYS", "esc,enter,tab,a");
  EXPECT_EQ(SettingsFromEnvironment().keys, "esc,enter,tab,a");
  OnlySetting("GLYF_FRAMES", "some/folder");
  EXPECT_EQ(SettingsFromEnvironment().frames, "some/folder");
  // The text comes back exactly as given, with the empty parts after the last semicolons accepted
  // and kept.
  OnlySetting("GLYF_MOUSE", "move:3,4;down:left@70;up:right;;");
  EXPECT_EQ(SettingsFromEnvironment().mouse, "move:3,4;down:left@70;up:right;;");
  OnlySetting("GLYF_MOUSE", "none");
  EXPECT_EQ(SettingsFromEnvironment().mouse, "none");
  OnlySetting("GLYF_CURSOR", "on");
  EXPECT_TRUE(SettingsFromEnvironment().cursor);
  OnlySetting("GLYF_DISPLAY", "");
  // GLYF_DISPLAY is empty and the other settings are unset here, so one read shows the defaults of
  // both kinds.
  const Settings defaults = SettingsFromEnvironment();
  EXPECT_EQ(defaults.display, "");
  EXPECT_EQ(defaults.card, "s3");
  EXPECT_EQ(defaults.scale, 0);
  EXPECT_EQ(defaults.mouse, "");
  EXPECT_FALSE(defaults.cursor);
  // The last OnlySetting left GLYF_DISPLAY present in this process; removing it keeps later tests
  // from seeing it.
  for (const char* s : kSettings)
    unsetenv(s);
}

TEST(SettingsTest, WholeNumbersAreDigitsOnlyWithinTheirRange) {
  struct Case {
    const char* text;
    // nullopt stands for refused text. Leading zeros are allowed and do not mean octal, so "007"
    // is 7, while "1e3" and "0x10" are refused at their letter.
    std::optional<int64_t> want;
  } cases[] = {
      {"1", 1},
      {"007", 7},
      {"1000000", 1000000},
      {"0", std::nullopt},
      {"", std::nullopt},
      {"1e3", std::nullopt},
      {"0x10", std::nullopt},
      {"1 ", std::nullopt},
      {"1000001", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("'") + c.text + "'");
    // Both bounds are inclusive: 1 and 1000000 are taken, 0 and 1000001 are not.
    EXPECT_EQ(WholeNumberFromText(c.text, 1, 1000000), c.want);
  }
}

}  // namespace
}  // namespace machine
