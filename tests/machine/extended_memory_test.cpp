// The emulated PC's extended memory is finite (GLYF_MEMORY, whole MiB): a global block
// that does not fit in what is left is refused with handle 0, as the runtime refuses it,
// and a host that cannot give the memory gives the same refusal, never an exception.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdlib>

#include <glyf/machine/pc.h>
#include <glyf/machine/settings.h>
#include <glyf/screen/large_block.h>
#include "support/machine_test.h"
#include "support/sanitized_build.h"

namespace glyf {
namespace {

constexpr uint32_t kMiB = 1u << 20;

TEST(ExtendedMemorySetting, WholeMiBFromOneToTheMostAreAccepted) {
  struct Case {
    const char* text;
    std::optional<uint32_t> mib;
  } cases[] = {
      {"64", 64},
      {"1", 1},
      {"3072", 3072},
      {"0064", 64},
      {"0", std::nullopt},
      {"3073", std::nullopt},
      {"", std::nullopt},
      {"-1", std::nullopt},
      {"1.5", std::nullopt},
      {"64M", std::nullopt},
      {" 64", std::nullopt},
      {"99999999999", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("'") + c.text + "'");
    EXPECT_EQ(machine::MemoryMiBFromText(c.text), c.mib);
  }
  EXPECT_EQ(machine::Settings{}.memoryMiB, 64u);
}

TEST(ExtendedMemorySetting, ABadValueIsAOneLineErrorNamingIt) {
  EXPECT_EXIT(
      {
        setenv("GLYF_MEMORY", "lots", 1);
        machine::SettingsFromEnvironment();
      },
      testing::ExitedWithCode(2),
      "^GLYF_MEMORY: bad value 'lots' \\(whole MiB from 1 to 3072\\)\n$");
}

machine::Pc& MachineWithMemory(uint32_t mib) {
  machine::Settings s;
  s.memoryMiB = mib;
  return test::FreshMachine(s);
}

// Blocks fit while the memory holds them; the one that does not is refused, and freeing
// makes room again.
TEST(ExtendedMemory, ABlockBeyondWhatIsLeftIsRefused) {
  machine::Pc& pc = MachineWithMemory(4);
  EXPECT_EQ(pc.runtime.ExtendedBytes(), 4u * kMiB);
  uint16_t whole = 0, more = 0, first = 0, second = 0;
  AllocLarge(whole, int32_t(4 * kMiB));
  EXPECT_NE(whole, 0) << "all of the memory in one block";
  AllocLarge(more, 1);
  EXPECT_EQ(more, 0) << "nothing is left";
  FreeLarge(whole);
  AllocLarge(first, int32_t(3 * kMiB));
  AllocLarge(second, int32_t(3 * kMiB));
  EXPECT_NE(first, 0);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(pc.runtime.GlobalBlockCount(), 1u);
  AllocLarge(more, int32_t(4 * kMiB + 1));
  EXPECT_EQ(more, 0);
  FreeLarge(first);
  AllocLarge(second, int32_t(3 * kMiB));
  EXPECT_NE(second, 0);
  FreeLarge(second);
  EXPECT_EQ(pc.runtime.GlobalBlockCount(), 0u);
}

// The default is 64 MiB: a block of 64 MiB fits, one byte more does not.
TEST(ExtendedMemory, TheDefaultHoldsSixtyFourMiB) {
  machine::Pc& pc = test::FreshMachine();
  uint16_t block = 0;
  AllocLarge(block, int32_t(64 * kMiB + 1));
  EXPECT_EQ(block, 0);
  AllocLarge(block, int32_t(64 * kMiB));
  EXPECT_NE(block, 0);
  FreeLarge(block);
  EXPECT_EQ(pc.runtime.GlobalBlockCount(), 0u);
}

// Under an address-space limit the host cannot give 2 GB: the runtime refuses the block
// (handle 0), and the machine goes on giving the blocks it can. Exits 0 when it does.
[[noreturn]] void AllocateUnderALimit() {
  machine::Pc& pc = MachineWithMemory(3072);
  const rlimit limit{400ull * kMiB, 400ull * kMiB};
  setrlimit(RLIMIT_AS, &limit);
  const uint16_t huge = pc.runtime.AllocGlobal(0, 2048u * kMiB);
  uint16_t small = 0;
  AllocLarge(small, 65536);
  std::exit(huge == 0 && small != 0 && pc.runtime.GlobalBlockCount() == 1 ? 0 : 1);
}

TEST(ExtendedMemoryDeathTest, AHostWithoutTheMemoryRefusesTheBlock) {
  if (test::kSanitizedBuild) GTEST_SKIP() << "the sanitizers cannot run under ulimit -v";
  EXPECT_EXIT(AllocateUnderALimit(), testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace glyf
