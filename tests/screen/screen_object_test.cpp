/*
 * Pins down what a default-constructed Screen looks like, where its fields sit, and two globals
 * that must be set before a test body runs. An empty Screen has a zeroed row table and no
 * selector, and drawing on it must be harmless, because PutPixel and GetPixel are called here with
 * no block behind them.
 */
#include <gtest/gtest.h>

#include <glyf/platform/runtime.h>
#include <glyf/screen/screen.h>
#include <glyf/screen/span_table.h>
#include <glyf/screen/startup.h>
#include "support/machine_test.h"

namespace glyf {
namespace {

using test::MachineTest;

class ScreenObjectTest : public MachineTest {};

TEST_F(ScreenObjectTest, ConstructedSurfaceIsEmpty) {
  Screen s;
  EXPECT_EQ(s.maxX, 0);
  EXPECT_EQ(s.maxY, 0);
  EXPECT_EQ(s.width, 0);
  EXPECT_EQ(s.height, 0);
  EXPECT_EQ(s.kind, None);
  EXPECT_EQ(s.selector, 0);
  EXPECT_EQ(s.baseOffset, 0u);
  EXPECT_EQ(s.bitsPerPixel, 0);
  for (uint32_t row : s.rows)
    ASSERT_EQ(row, 0u);
  s.PutPixel(0, 0, 5);  // no pixel memory: nothing happens, nothing faults
  EXPECT_EQ(s.GetPixel(0, 0), TransparentColour);
  s.Destroy();
}

// The fields keep their order and widths: the row table first, the palette last.
TEST_F(ScreenObjectTest, FieldsInOrder) {
  Screen s;
  auto at = [&](const void* field) {
    return static_cast<const char*>(field) - reinterpret_cast<const char*>(&s.rows);
  };
  EXPECT_EQ(at(&s.width), 4096 * 4);
  EXPECT_EQ(at(&s.height), at(&s.width) + 2);
  EXPECT_EQ(at(&s.maxY), at(&s.width) + 6);
  EXPECT_EQ(at(&s.kind), at(&s.width) + 8);
  EXPECT_LT(at(&s.baseOffset), at(&s.palette));
  EXPECT_EQ(sizeof(Screen::palette), 768u);
}

TEST_F(ScreenObjectTest, StartupMakesSpanTableAndVideoWindowSelector) {
  ASSERT_NE(SpanTable, nullptr);
  SpanTable[4095] = SpanEntry{1, 2};  // all 4096 rows exist
  // The selector is a handle, not the real-mode segment number, so it must differ from A000. Base
  // A0000 with limit FFFF covers 65536 bytes, A0000 to AFFFF.
  EXPECT_NE(SelA000, 0xA000);
  EXPECT_EQ(SelectorBase(SelA000), 0xA0000u);
  EXPECT_EQ(SegmentLimit(SelA000), 0xFFFFu);
}

}  // namespace
}  // namespace glyf
