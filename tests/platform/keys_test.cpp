#include <gtest/gtest.h>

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
  EXPECT_FALSE(KeyReady());
  EXPECT_EQ(GetKey(), 27);  // the script is used up: Escape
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

}  // namespace
}  // namespace glyf
