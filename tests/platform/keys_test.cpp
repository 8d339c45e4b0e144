#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include <glyf/machine/key_script.h>
#include <glyf/platform/keys.h>
#include "support/machine_test.h"

namespace glyf {
namespace {

machine::Settings WithKeys(const char* keys) {
  machine::Settings s;
  s.display = "none";
  s.keys = keys;
  return s;
}

// An extended key comes as 0, then its scan code as a key of its own.
TEST(GetKey, ExtendedKeyReturnsZeroThenScanCode) {
  test::FreshMachine(WithKeys("a,up,f1,esc"));
  EXPECT_EQ(GetKey(), 'a');
  EXPECT_EQ(GetKey(), 0);
  EXPECT_TRUE(KeyReady());  // the scan code was put back
  EXPECT_EQ(GetKey(), 0x48);
  EXPECT_EQ(GetKey(), 0);
  EXPECT_EQ(GetKey(), 0x3B);
  EXPECT_EQ(GetKey(), 27);
  EXPECT_TRUE(KeyReady());  // the script is used up: polls see Escape, as waits do
  EXPECT_EQ(GetKey(), 27);
}

TEST(GetKey, RoutinesCanBeReplaced) {
  test::FreshMachine(WithKeys("x"));
  GetKeyRoutine = [] { return uint8_t('!'); };
  KeyReadyRoutine = [] { return true; };
  EXPECT_EQ(GetKey(), '!');
  EXPECT_TRUE(KeyReady());
  InstallKeyRoutines();
  EXPECT_EQ(GetKey(), 'x');
}

TEST(KeyScript, NamesBecomeBiosKeys) {
  struct Case {
    const char* name;
    uint16_t key;
  } cases[] = {{"esc", 0x011B},  {"enter", 0x1C0D}, {"space", 0x3920}, {"up", 0x4800},
               {"down", 0x5000}, {"left", 0x4B00},  {"right", 0x4D00}, {"f1", 0x3B00},
               {"f10", 0x4400},  {"a", 0x1E61},     {"A", 0x1E41},     {"1", 0x0231}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(machine::KeyFromName(c.name).has_value());
    EXPECT_EQ(*machine::KeyFromName(c.name), c.key);
  }
  EXPECT_FALSE(machine::KeyFromName("nokey").has_value());
}

TEST(KeyScript, UnknownNameIsAOneLineError) {
  EXPECT_EXIT(machine::KeyScript("a,bogus"), testing::ExitedWithCode(2),
              "GLYF_KEYS: unknown key name 'bogus'");
}

// An entry may repeat its key: "name*N" types it N times, as N entries would.
TEST(KeyScript, AnEntryRepeatsItsKey) {
  struct Case {
    const char* script;
    std::vector<uint16_t> keys;  // then Escape
  } cases[] = {
      {"space*3", {0x3920, 0x3920, 0x3920}},
      {"a*1,down*2,esc", {0x1E61, 0x5000, 0x5000, 0x011B}},
      {"*", {0x092A}},
      {"**2", {0x092A, 0x092A}},
      {"f10*2,b", {0x4400, 0x4400, 0x3062}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    machine::KeyScript script(c.script);
    for (uint16_t key : c.keys)
      EXPECT_EQ(script.Next(), key);
    EXPECT_TRUE(script.Empty());
    EXPECT_EQ(script.Next(), machine::kKeyEscape);
  }
}

// A long repeat is one entry with a count: 99,999 spaces and then the script's end.
TEST(KeyScript, ALongRepeatIsTypedInFull) {
  machine::KeyScript script("space*99999,x");
  int spaces = 0;
  while (script.Next() == 0x3920)
    ++spaces;
  EXPECT_EQ(spaces, 99999);
  EXPECT_TRUE(script.Empty());
}

// A death test's pattern for the text itself (POSIX regular expressions).
std::string Literally(const std::string& text) {
  std::string pattern;
  for (char c : text) {
    if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) pattern += '\\';
    pattern += c;
  }
  return pattern;
}

TEST(KeyScript, ABadRepeatCountIsAOneLineError) {
  for (const char* entry : {"space*0", "space*", "space*x", "space*-1", "space*10000001",
                            "space*2*2", "space*999999999999"}) {
    SCOPED_TRACE(entry);
    EXPECT_EXIT(machine::KeyScript(std::string("a,") + entry), testing::ExitedWithCode(2),
                "^" +
                    Literally(std::string("GLYF_KEYS: bad repeat count in '") + entry +
                              "' (1 to 10000000)") +
                    "\n$");
  }
}

}  // namespace
}  // namespace glyf
