/*
 * Checks how a segment's size is encoded as the limit of an 8-byte descriptor, first in a plain
 * array and then through a selector made on the emulated machine and read back.
 */
#include <gtest/gtest.h>

#include <glyf/platform/dpmi.h>
#include <glyf/platform/runtime.h>
#include "support/machine_test.h"

namespace glyf {
namespace {

using test::MachineTest;

// The limit rule: size - 1, page granular from 100000h on.
TEST(DescriptorLimit, EncodesSizes) {
  // For 100001h, size - 1 is 100000h, or 100h pages: b0 is 00h, b1 is 01h and b6 is just the
  // granularity bit, 80h. Size 0 gives limit 0 and does not wrap.
  struct Case {
    uint32_t size;
    uint8_t b0, b1, b6;
  } cases[] = {
      {0, 0x00, 0x00, 0x00},        {1, 0x00, 0x00, 0x00},        {0xFFFFF, 0xFE, 0xFF, 0x0F},
      {0x100000, 0xFF, 0xFF, 0x0F}, {0x100001, 0x00, 0x01, 0x80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    uint8_t d[8] = {};
    SetLimitFromSize(d, c.size);
    EXPECT_EQ(d[0], c.b0);
    EXPECT_EQ(d[1], c.b1);
    EXPECT_EQ(d[6], c.b6);
  }
}

class SelectorTest : public MachineTest {};

TEST_F(SelectorTest, CreateSelectorRoundTripsThroughGetDescriptor) {
  uint16_t sel = CreateSelector(0x12345678, 0x200000);
  ASSERT_NE(sel, 0);
  uint8_t d[8];
  ASSERT_TRUE(GetDescriptor(sel, d));
  EXPECT_EQ(d[2] | d[3] << 8 | d[4] << 16 | uint32_t(d[7]) << 24, 0x12345678u);
  EXPECT_EQ(d[0] | d[1] << 8 | (d[6] & 0x0F) << 16, 0x1FFu);  // (200000h - 1) >> 12
  EXPECT_EQ(d[6] & 0x80, 0x80);
  EXPECT_EQ(d[6] & 0x40, 0);
  EXPECT_EQ(SelectorBase(sel), 0x12345678u);
  // The limit comes back in bytes: 1FFh pages expand to (1FFh << 12) + FFFh = 1FFFFFh, which is
  // size - 1.
  EXPECT_EQ(SegmentLimit(sel), 0x1FFFFFu);
}

}  // namespace
}  // namespace glyf
