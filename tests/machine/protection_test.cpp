/*
 * Exercises the emulated protected mode: memory access through selectors, far calls to routines
 * registered at real-mode addresses, and the DPMI services for descriptors, conventional memory
 * and physical mappings. In the fixture's tests a fault arrives as a FaultRaised exception; the
 * one test outside it removes the fault handler and expects the process to end. Refusals by the
 * host are provoked through the switches in pc().faults, set just before the call that should
 * fail.
 */
#include <gtest/gtest.h>

#include <glyf/machine/dpmi_host.h>
#include <glyf/machine/pc.h>
#include <glyf/platform/dpmi.h>
#include <glyf/platform/runtime.h>
#include "support/machine_test.h"

namespace glyf {
namespace {

using test::FaultRaised;
using test::MachineTest;

class ProtectionTest : public MachineTest {};

// A data selector onto the ROM segment F000h and a code alias of it (data is set).
uint16_t RomCode(uint16_t& data) {
  // Base and limit are set before the alias is made, so the alias covers the same 64 KB. Offset
  // 1320h in it is then linear address F1320h, where the tests register their routines.
  data = AllocSelector();
  SetSelectorBase(data, 0xF0000);
  SetSelectorLimit(data, 0xFFFF);
  return CreateCodeAlias(data);
}

TEST(ProtectionFault, EndsTheProgramNamingSelectorAndOffset) {
  // The handler is removed inside the statement, so only the child process loses it. Offset 16 is
  // the first byte past a 16-byte segment, hence 00000010h in the message; the selector's value is
  // left open.
  EXPECT_EXIT(
      {
        machine::Reset();
        machine::SetFaultHandler(nullptr);
        uint16_t sel = CreateSelector(0x100000, 16);
        ReadBytes(sel, 16, 1);
      },
      testing::ExitedWithCode(13),
      "general protection fault: selector [0-9A-F]{4}h offset 00000010h");
}

// A limit is the last valid offset, not a size: with FFh, one byte at FFh fits and two do not. The
// null selector and one that was never allocated fault alike.
TEST_F(ProtectionTest, SelectorsAreCheckedForValidityRightsAndLimit) {
  EXPECT_THROW(ReadBytes(0, 0, 1), FaultRaised);
  EXPECT_THROW(ReadBytes(0x1234, 0, 1), FaultRaised);
  uint16_t data = AllocSelector();
  ASSERT_TRUE(SetSelectorBase(data, 0x20000));
  ASSERT_TRUE(SetSelectorLimit(data, 0xFF));
  EXPECT_NO_THROW(WriteBytes(data, 0xFF, 1));
  EXPECT_THROW(WriteBytes(data, 0xFF, 2), FaultRaised);
  uint16_t code = CreateCodeAlias(data);
  ASSERT_NE(code, 0);
  EXPECT_NO_THROW(ReadBytes(code, 0, 1));
  EXPECT_THROW(WriteBytes(code, 0, 1), FaultRaised);  // code is not writable
  FreeSelector(data);
  EXPECT_THROW(ReadBytes(data, 0, 1), FaultRaised);  // freed
}

TEST_F(ProtectionTest, FarCallReachesOnlyRegisteredRoutines) {
  int calls = 0;
  // The routine works on the caller's registers, so the ax set here is seen after FarCall returns.
  // Offset 1321h faults although it lies within the limit, because no routine is registered there.
  pc().realMode.SetRoutine(0xF1320, [&](machine::FarCallRegisters& r) {
    ++calls;
    r.ax = 0x004F;
  });
  uint16_t data = 0;
  const uint16_t code = RomCode(data);
  FarCallRegisters r;
  FarCall(code, 0x1320, r);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(r.ax, 0x004F);
  EXPECT_THROW(FarCall(code, 0x1321, r), FaultRaised);
  EXPECT_THROW(FarCall(data, 0x1320, r), FaultRaised);  // data is not code
}

// A far call that succeeded is remembered; whatever changes the descriptor or the routines
// afterwards must be checked again on the next call.
TEST_F(ProtectionTest, FarCallChecksAgainAfterTheDescriptorOrRoutineChanged) {
  struct Case {
    const char* name;
    void (*change)(uint16_t data, uint16_t code);
  };
  // Each change breaks one condition of the call. Limit 131Fh is just one below the offset called,
  // and base E0000h turns offset 1320h into E1320h, where there is no routine. The lambdas capture
  // nothing, as they must convert to plain function pointers, so the last one reaches the machine
  // through ThePc().
  const Case cases[] = {
      {"code selector freed", [](uint16_t, uint16_t code) { FreeSelector(code); }},
      {"code selector made data",
       [](uint16_t, uint16_t code) {
         // Keeps the high byte of the rights and replaces the low one with F2h, writable data, so
         // the selector stays valid but can no longer be called.
         SetAccessRights(code, (AccessRights(code) & 0xFF00) | 0xF2);
       }},
      {"limit below the offset", [](uint16_t, uint16_t code) { SetSelectorLimit(code, 0x131F); }},
      {"base moved away", [](uint16_t, uint16_t code) { SetSelectorBase(code, 0xE0000); }},
      {"routine removed",
       [](uint16_t, uint16_t) { machine::ThePc().realMode.ClearRoutine(0xF1320); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int calls = 0;
    // Registered anew for each case: the last case removes the routine, and the lambda counts in
    // this pass's own variable.
    pc().realMode.SetRoutine(0xF1320, [&](machine::FarCallRegisters& r) {
      ++calls;
      r.ax = uint16_t(r.bx + 1);
    });
    uint16_t data = 0;
    const uint16_t code = RomCode(data);
    FarCallRegisters r;
    r.bx = 41;
    FarCall(code, 0x1320, r);
    FarCall(code, 0x1320, r);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(r.ax, 42);
    c.change(data, code);
    EXPECT_THROW(FarCall(code, 0x1320, r), FaultRaised);
    // A count still at 2 shows that the fault came before the routine was entered.
    EXPECT_EQ(calls, 2);
    FreeSelector(code);
    FreeSelector(data);
  }
}

// A far call checked before reaches the routine registered at its address now: one put in
// place of the first, not the first one kept from the check.
TEST_F(ProtectionTest, FarCallReachesTheRoutineRegisteredInPlaceOfTheOneChecked) {
  int first = 0, second = 0;
  pc().realMode.SetRoutine(0xF1320, [&](machine::FarCallRegisters&) { ++first; });
  uint16_t data = 0;
  const uint16_t code = RomCode(data);
  FarCallRegisters r;
  FarCall(code, 0x1320, r);
  FarCall(code, 0x1320, r);
  // Only the routine changes here; the selector stays as it was checked. The counts of 2 and 1
  // show that the third call went to the new one.
  pc().realMode.SetRoutine(0xF1320, [&](machine::FarCallRegisters&) { ++second; });
  FarCall(code, 0x1320, r);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(second, 1);
  FreeSelector(code);
  FreeSelector(data);
}

TEST_F(ProtectionTest, DpmiServicesAnswerAsRelied) {
  EXPECT_EQ(AllocateDescriptors(0), 0);
  uint16_t a = SegmentToSelector(0xA000);
  EXPECT_EQ(SegmentToSelector(0xA000), a);  // one selector per segment
  EXPECT_EQ(SelectorBase(a), 0xA0000u);
  FarPtr p = RealToProtected(0xC000, 0x2EAB);
  EXPECT_EQ(p.offset, 0x2EAB);
  EXPECT_EQ(SelectorBase(p.selector), 0xC0000u);

  uint16_t d = AllocateDescriptors(3);
  ASSERT_NE(d, 0);
  EXPECT_EQ(AccessRights(d) & 0xFF, 0xF2);  // present writable data, privilege 3
  // The mask FF70h keeps the privilege bits: F2h & 70h is 72h, and with 93h that gives F3h. A
  // plain 93h would mean privilege 0.
  EXPECT_TRUE(SetAccessRights(d, (AccessRights(d) & 0xFF70) | 0x0093));
  EXPECT_EQ(AccessRights(d) & 0xFF, 0xF3);
  EXPECT_FALSE(SetAccessRights(0, 0x93));
  uint8_t buf[8] = {};
  EXPECT_FALSE(SetDescriptor(0, buf));
  EXPECT_EQ(AccessRights(0x1234), 0);

  pc().faults.failNextDescriptorCall = true;
  EXPECT_EQ(AllocateDescriptors(1), 0);
  // The switch works for one call and then clears itself, so it is set again here, and the second
  // CreateSelector below succeeds.
  pc().faults.failNextDescriptorCall = true;
  EXPECT_EQ(CreateSelector(0, 10), 0);
  EXPECT_NE(CreateSelector(0, 10), 0);
}

TEST_F(ProtectionTest, ConventionalMemoryGivesSelectorAndSegment) {
  ConventionalBlock b = AllocConventional(514);
  ASSERT_NE(b.selector, 0);
  EXPECT_EQ(SelectorBase(b.selector), uint32_t(b.segment) * 16);
  EXPECT_EQ(SegmentLimit(b.selector), 513u);
  ConventionalBlock c = AllocConventional(512);
  EXPECT_GE(c.segment, b.segment + 33);  // 514 bytes take 33 paragraphs
  // The first call releases the block, so a second one with the same selector has nothing to free
  // and returns false.
  EXPECT_TRUE(FreeConventional(b.selector));
  EXPECT_FALSE(FreeConventional(b.selector));
  pc().faults.noConventionalMemory = true;
  EXPECT_EQ(AllocConventional(16).selector, 0);
}

TEST_F(ProtectionTest, PhysicalMappingOnlyOfDevices) {
  // Static, so the array outlives the test body, since the machine's device list refers to it. The
  // write through the selector shows up in this array, which proves that the mapping is the
  // device's memory and not a copy.
  static uint8_t device[8192];
  pc().physicalDevices.push_back(machine::PhysicalDevice{0xE0000000, sizeof device, device});
  uint32_t linear = MapPhysical(0xE0000000, 8192);
  ASSERT_NE(linear, 0u);
  uint16_t sel = CreateSelector(linear, 8192);
  *WriteBytes(sel, 8191, 1) = 9;
  EXPECT_EQ(device[8191], 9);
  EXPECT_EQ(MapPhysical(0xD8000000, 16), 0u);
  // The same request succeeded above, so the 0 comes from the switch and not from the address.
  pc().faults.failPhysicalMapping = true;
  EXPECT_EQ(MapPhysical(0xE0000000, 8192), 0u);
}

}  // namespace
}  // namespace glyf
