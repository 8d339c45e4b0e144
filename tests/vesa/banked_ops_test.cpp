// The banked device operations: run splitting at bank ends, the window caches, the read
// window of a split card, the banked Clear, copies that are refused or draw nothing, and
// the mirrors that move rows through the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numeric>

#include <glyf/platform/dpmi.h>
#include <glyf/platform/runtime.h>
#include <glyf/screen/startup.h>
#include "vesa_test_support.h"

namespace glyf::test {
namespace {

// A banked 101h screen (640 x 480, 64 KB granularity) on the s3 card.
class BankedTest : public testing::Test {
 protected:
  void SetUp() override {
    MachineWithCard("s3");
    DisableLinearBuffer = true;
    v_ = MakeVesa();
    v_->ApplyMode(0x101);
    DisableLinearBuffer = false;
    ASSERT_EQ(v_->linearFrameBuffer, 0);
  }
  VesaScreen& v() { return *v_; }
  uint8_t* video() { return CardOfMachine().memory(); }

 private:
  VesaPtr v_;
};

TEST_F(BankedTest, RunAtWindowOffset65280SplitsInto256And384) {
  // Row 102 starts at 65280 = bank 0, offset FF00h.
  const uint32_t movesBefore = WindowMoves();
  v().HLine(0, 639, 102, 0x17);
  EXPECT_EQ(v().writeBank, 1);
  EXPECT_EQ(v().readBank, 1);
  EXPECT_EQ(WindowMoves(), movesBefore + 1) << "bank 0 was shown already";
  for (uint32_t o = 65280; o < 65280 + 640; ++o)
    ASSERT_EQ(video()[o], 0x17) << o;
  EXPECT_EQ(video()[65279], 0);
  EXPECT_EQ(video()[65920], 0);

  // The same run from memory through WriteVideoRow.
  std::vector<uint8_t> bytes(640);
  std::iota(bytes.begin(), bytes.end(), uint8_t(1));
  Block source(bytes);
  v().Clear(0);
  v().WriteVideoRow(source.At(), 0, 102, 640);
  EXPECT_EQ(v().writeBank, 1);
  EXPECT_EQ(std::vector<uint8_t>(video() + 65280, video() + 65920), bytes);
  // And back through ReadVideoRow.
  Block back(640, 0xEE);
  v().ReadVideoRow(0, 102, back.At(), 640);
  EXPECT_EQ(back.Bytes(), bytes);
}

TEST_F(BankedTest, RunStartingBelowTheBankShownShowsItsFirstBank) {
  // With bank 1 shown, a run from 65280 to 65919 begins 256 bytes below the window: its first
  // piece must be written through bank 0, never at a place before the window's bytes.
  std::vector<uint8_t> bytes(640);
  std::iota(bytes.begin(), bytes.end(), uint8_t(1));
  Block source(bytes);
  for (int kind = 0; kind < 2; ++kind) {
    v().Clear(0);
    v().HLine(0, 3, 103, 0x22);
    ASSERT_EQ(v().writeBank, 1);
    const uint32_t movesBefore = WindowMoves();
    if (kind == 0)
      v().HLine(0, 639, 102, 0x17);
    else
      v().WriteVideoRow(source.At(), 0, 102, 640);
    EXPECT_EQ(WindowMoves(), movesBefore + 2) << "bank 0, then bank 1 again; kind " << kind;
    EXPECT_EQ(v().writeBank, 1);
    for (uint32_t o = 65280; o < 65920; ++o)
      ASSERT_EQ(video()[o], kind == 0 ? 0x17 : bytes[o - 65280]) << o;
  }
}

TEST_F(BankedTest, RunEndingAtTheBankEndLeavesTheNextRowInTheNextBank) {
  v().HLine(0, 255, 102, 0x21);  // 65280 .. 65535
  EXPECT_EQ(video()[65535], 0x21);
  EXPECT_EQ(video()[65536], 0);
  v().HLine(0, 3, 103, 0x22);  // 65920: bank 1, offset 384
  EXPECT_EQ(v().writeBank, 1);
  EXPECT_EQ(video()[65920], 0x22);
  EXPECT_EQ(video()[65923], 0x22);
  EXPECT_EQ(video()[65924], 0);
}

TEST_F(BankedTest, LinesClipAsTheScreenVersions) {
  v().HLine(10, 5, 0, 3);  // ends swapped
  for (int x = 0; x < 12; ++x)
    EXPECT_EQ(video()[x], (x >= 5 && x <= 10) ? 3 : 0) << x;
  v().HLine(-5, 3, 1, 4);
  EXPECT_EQ(video()[640], 4);
  EXPECT_EQ(video()[643], 4);
  EXPECT_EQ(video()[644], 0);
  const std::vector<uint8_t> before(video(), video() + 640 * 480);
  v().HLine(0, 10, -1, 5);
  v().HLine(640, 700, 3, 5);
  v().VLine(-1, 0, 479, 5);
  v().VLine(640, 0, 479, 5);
  v().VLine(3, -10, -1, 5);
  EXPECT_EQ(std::vector<uint8_t>(video(), video() + 640 * 480), before);
  v().VLine(639, 600, -100, 6);  // whole column, across all five banks
  for (int y = 0; y < 480; ++y)
    ASSERT_EQ(video()[y * 640 + 639], 6) << y;
  EXPECT_EQ(v().writeBank, 4);
}

TEST_F(BankedTest, AColumnStartsFromTheEndInTheBankShown) {
  // Rows 0..479 of column 639 lie in banks 0..4. With bank 4 shown the column is drawn
  // from the bottom up and the window moves four times, not five; with bank 0 shown, top
  // down. The same pixels either way, and nothing beside them.
  struct Case {
    int16_t shownY;  // a pixel drawn first, to show its bank
    int16_t y1, y2;  // the column
    uint32_t moves;  // window moves of the column
    int16_t bankAfter;
  };
  for (const Case& c : {Case{479, 0, 479, 4, 0}, Case{0, 0, 479, 4, 4}, Case{479, 479, 0, 4, 0},
                        Case{250, 60, 300, 2, 0}, Case{300, 60, 479, 5, 4}}) {
    v().Clear(0);
    v().PutPixel(0, c.shownY, 1);
    const uint32_t moves = WindowMoves();
    v().VLine(639, c.y1, c.y2, 7);
    EXPECT_EQ(WindowMoves() - moves, c.moves) << c.shownY << " " << c.y1;
    EXPECT_EQ(v().writeBank, c.bankAfter) << c.shownY << " " << c.y1;
    const int16_t top = std::min(c.y1, c.y2), bottom = std::max(c.y1, c.y2);
    for (int y = 0; y < 480; ++y) {
      ASSERT_EQ(video()[y * 640 + 639], y >= top && y <= bottom ? 7 : 0) << y;
      ASSERT_EQ(video()[y * 640 + 638], 0) << y;
    }
  }
}

TEST_F(BankedTest, GetPixelOutsideMovesNoWindow) {
  v().PutPixel(5, 300, 0x31);  // bank 2
  const uint32_t moves = WindowMoves();
  EXPECT_EQ(v().GetPixel(-1, 0), TransparentColour);
  EXPECT_EQ(v().GetPixel(640, 0), TransparentColour);
  EXPECT_EQ(v().GetPixel(0, 480), TransparentColour);
  EXPECT_EQ(v().GetPixel(0, -1), TransparentColour);
  EXPECT_EQ(WindowMoves(), moves);
  EXPECT_EQ(v().GetPixel(5, 300), 0x31);
  EXPECT_EQ(WindowMoves(), moves) << "bank 2 is shown already";
  EXPECT_EQ(v().GetPixel(0, 0), 0);
  EXPECT_EQ(v().writeBank, 0) << "window A is the read window";
}

// A bank cache a program sets below 0 (none shown yet) while the window's bytes are still
// current: the next access moves the window to its bank, whatever bank it shows, for every
// negative value.
TEST_F(BankedTest, ABankCacheSetBelowZeroMovesTheWindowAgain) {
  for (const int16_t none : {int16_t(-1), int16_t(-2), int16_t(-32768)}) {
    SCOPED_TRACE(none);
    v().PutPixel(5, 300, 0x31);  // bank 2, 192005
    ASSERT_EQ(v().writeBank, 2);
    v().writeBank = none;
    v().readBank = none;
    const uint32_t moves = WindowMoves();
    v().PutPixel(6, 300, 0x32);
    EXPECT_EQ(WindowMoves(), moves + 1);
    EXPECT_EQ(v().writeBank, 2);
    EXPECT_EQ(video()[192006], 0x32);
    v().readBank = none;
    EXPECT_EQ(v().GetPixel(6, 300), 0x32);
    EXPECT_EQ(WindowMoves(), moves + 2);
    v().writeBank = none;
    v().HLine(0, 639, 102, 0x17);  // a run across the end of bank 0
    EXPECT_EQ(video()[65280], 0x17);
    EXPECT_EQ(video()[65280 + 639], 0x17);
  }
}

TEST_F(BankedTest, AWindowMovedByTheProgramIsWrittenWhereItShows) {
  // The bank caches believe bank 2 is shown; the program moves window A to bank 4 itself
  // (interrupt 10h, 4F05h) and leaves writeBank alone. The next pixel of bank 2 goes through
  // the window as it now stands, never through the bytes it showed before; the window
  // routine is not called, since the cache says bank 2.
  v().PutPixel(5, 300, 0x31);  // bank 2, 192005
  ASSERT_EQ(v().writeBank, 2);
  struct RealModeRegisters r;
  std::memset(&r, 0, sizeof r);
  r.eax = 0x4F05;
  r.ebx = 0;
  r.edx = v().bankTable[4];
  SimulateInterrupt(0x10, r);
  const uint32_t moves = WindowMoves();
  v().PutPixel(6, 300, 0x32);
  EXPECT_EQ(WindowMoves(), moves);
  EXPECT_EQ(video()[4 * 65536 + (192006 & 0xFFFF)], 0x32);
  EXPECT_EQ(video()[192006], 0);
  for (int16_t x = 7; x < 12; ++x) {  // every access alike: a run, a read, a column
    v().HLine(x, x, 300, 0x33);
    EXPECT_EQ(v().GetPixel(x, 300), 0x33);
  }
  EXPECT_EQ(video()[4 * 65536 + (192007 & 0xFFFF)], 0x33);
}

TEST_F(BankedTest, ASelectorOfTheProgramsOntoTheWindowFollowsItsMoves) {
  // The program's own data selector onto A0000h as a view's pixel memory: when the banked
  // screen moves window A between two of the view's operations, the view's pixels land where
  // the window then shows, never in the bytes it showed before.
  const uint16_t selector = AllocSelector();
  ASSERT_NE(selector, 0);
  ASSERT_TRUE(SetSelectorBase(selector, 0xA0000));
  ASSERT_TRUE(SetSelectorLimit(selector, 0xFFFF));
  Screen view;
  view.SetView(v(), 0, 0, 99, 99);
  view.selector = selector;
  v().PutPixel(0, 0, 1);  // bank 0 shown
  view.PutPixel(5, 5, 0x41);
  EXPECT_EQ(video()[5 * 640 + 5], 0x41);
  v().PutPixel(0, 479, 1);  // bank 4 shown
  view.PutPixel(6, 5, 0x42);
  EXPECT_EQ(video()[4 * 65536 + 5 * 640 + 6], 0x42);
  EXPECT_EQ(video()[5 * 640 + 6], 0);
  view.selector = 0;
  FreeSelector(selector);
}

TEST_F(BankedTest, CopiesFromTheVideoWindowDrawNothing) {
  Screen view;
  view.SetView(v(), 0, 0, 99, 99);
  ASSERT_EQ(view.selector, SelA000);
  v().Clear(9);
  const std::vector<uint8_t> before = VisiblePixels();
  v().CopyRect(200, 200, view, 0, 0, 50, 50);
  v().CopyScreen(view);
  v().CopyRect(0, 0, v(), 0, 0, 639, 479);
  EXPECT_EQ(VisiblePixels(), before);
}

TEST_F(BankedTest, CopyRectOfAnEmptyOrReversedRectangleDrawsNothing) {
  ScreenPtr source = MakeSurface(640, 480);
  FillPattern(*source, 3);
  const std::vector<uint8_t> all(video(), video() + (2u << 20));
  const struct {
    const char* name;
    int16_t x, y, x1, y1, x2, y2;
  } cases[] = {
      {"reversed columns", 10, 10, 50, 0, 20, 10},
      {"reversed rows", 10, 10, 0, 50, 10, 20},
      {"destination right of the surface", 700, 10, 0, 0, 99, 9},
      {"destination below the surface", 10, 500, 0, 0, 9, 99},
      {"destination far left", -700, 10, 0, 0, 99, 9},
      {"16-bit sum wraps", 32000, 0, 0, 0, 999, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    v().CopyRect(c.x, c.y, *source, c.x1, c.y1, c.x2, c.y2);
    ASSERT_TRUE(std::equal(all.begin(), all.end(), video())) << "video memory changed";
    // The memory surface draws nothing either.
    ScreenPtr target = MakeSurface(640, 480);
    target->CopyRect(c.x, c.y, *source, c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(Pixels(*target, 0, 0, 639, 479), std::vector<uint8_t>(640 * 480, 0));
  }
  // Reversed columns whose 16-bit end sum wraps, from a source wide enough to reach.
  ScreenPtr wide = MakeSurface(32000, 2);
  FillPattern(*wide, 5);
  v().CopyRect(-30000, 0, *wide, 0, 0, -30001, 1);
  ASSERT_TRUE(std::equal(all.begin(), all.end(), video())) << "video memory changed";
  v().CopyRect(-2, 0, *source, 0, 0, 9, 0);  // clipped on the left: columns 2..9
  for (int x = 0; x < 8; ++x)
    EXPECT_EQ(video()[x], PixelAt(*source, x + 2, 0));
}

TEST_F(BankedTest, StretchRectWhollyOffTheSurfaceDrawsNothing) {
  ScreenPtr source = MakeSurface(64, 64);
  FillPattern(*source, 5);
  const std::vector<uint8_t> before = VisiblePixels();
  v().StretchRect(700, 10, 800, 50, *source, 0, 0, 63, 63);
  v().StretchRect(10, 600, 50, 700, *source, 0, 0, 63, 63);
  v().StretchRect(-100, -100, -1, -1, *source, 0, 0, 63, 63);
  EXPECT_EQ(VisiblePixels(), before);
  v().StretchRect(0, 100, 639, 103, *source, 0, 0, 1, 0);  // rows across bank 1
  EXPECT_EQ(video()[100 * 640], PixelAt(*source, 0, 0));
  EXPECT_EQ(video()[100 * 640 + 639], PixelAt(*source, 1, 0));
}

TEST_F(BankedTest, ClearFillsWholeBanks) {
  v().Clear(0x3C);
  // 640 x 480 = 307200 bytes: banks 0 to 4, the last one to its end.
  for (uint32_t o = 0; o < 5 * 65536; ++o)
    ASSERT_EQ(video()[o], 0x3C) << o;
  EXPECT_EQ(video()[5 * 65536], 0);
  EXPECT_EQ(v().writeBank, 0);
  EXPECT_EQ(v().readBank, 0);
}

TEST_F(BankedTest, MirrorsMoveRowsAcrossBanks) {
  ScreenPtr reference = MakeSurface(640, 480);
  FillPattern(*reference, 11);
  v().CopyScreen(*reference);
  ASSERT_EQ(VisiblePixels(), Pixels(*reference, 0, 0, 639, 479));
  v().FlipVertical();
  reference->FlipVertical();
  EXPECT_EQ(VisiblePixels(), Pixels(*reference, 0, 0, 639, 479));
  v().FlipHorizontal();
  reference->FlipHorizontal();
  EXPECT_EQ(VisiblePixels(), Pixels(*reference, 0, 0, 639, 479));
}

TEST_F(BankedTest, MemorySurfacesCopyFromTheBankedScreen) {
  ScreenPtr art = MakeSurface(640, 480);
  FillPattern(*art, 17);
  v().CopyScreen(*art);
  ScreenPtr copy = MakeSurface(640, 480);
  copy->CopyScreen(v());  // through the video screen's row reader
  EXPECT_EQ(Pixels(*copy, 0, 0, 639, 479), Pixels(*art, 0, 0, 639, 479));
  ScreenPtr part = MakeSurface(100, 50);
  part->CopyRect(0, 0, v(), 600, 90, 699, 139);  // rows 90..139 hold the first bank end
  EXPECT_EQ(Pixels(*part, 0, 0, 39, 49), Pixels(*art, 600, 90, 639, 139));
  EXPECT_EQ(Pixels(*part, 40, 0, 99, 49), std::vector<uint8_t>(60 * 50, 0))
      << "nothing from beyond the source's right edge";
}

TEST(BankedClearTest, AFrameOfWholeBanksGetsOneBankMore) {
  MachineWithCard("s3-banked");
  VesaPtr v = MakeVesa();
  v->ApplyMode(0x105);  // 1024 x 768 = 12 banks exactly
  v->Clear(0x4D);
  const uint8_t* video = CardOfMachine().memory();
  for (uint32_t o = 0; o < 13 * 65536; ++o)
    ASSERT_EQ(video[o], 0x4D) << o;
  EXPECT_EQ(video[13 * 65536], 0);
}

TEST(Banked13hTest, ClearWritesTheWholeSegment) {
  MachineWithCard("s3");
  VesaPtr v = MakeVesa();
  v->ApplyMode(0x13);
  v->Clear(0x44);
  const uint8_t* video = CardOfMachine().memory();
  for (uint32_t o = 0; o < 65536; ++o)
    ASSERT_EQ(video[o], 0x44) << o;
  EXPECT_EQ(video[65536], 0);
  EXPECT_EQ(WindowMoves(), 0u) << "the empty window routine moves nothing";
  // A view of the mode-13h screen is read in place by the copies of memory surfaces.
  v->PutPixel(12, 11, 0x45);
  Screen view;
  view.SetView(*v, 10, 10, 19, 19);
  ScreenPtr copy = MakeSurface(10, 10);
  copy->CopyScreen(view);
  EXPECT_EQ(PixelAt(*copy, 2, 1), 0x45);
  EXPECT_EQ(PixelAt(*copy, 0, 0), 0x44);
}

TEST(SplitWindowTest, ReadsMoveWindowBOnly) {
  MachineWithCard("vbe12-split");
  VesaPtr v = MakeVesa();
  v->ApplyMode(0x101);
  ASSERT_EQ(v->readWindow, 1);
  machine::VgaCard& card = CardOfMachine();
  v->PutPixel(7, 250, 0x51);  // 160007: bank 2
  EXPECT_EQ(v->writeBank, 2);
  EXPECT_EQ(v->readBank, 0) << "window B did not move";
  card.memory()[3 * 65536 + 9] = 0x52;
  const uint32_t at = 3 * 65536 + 9;  // (x, y) of that byte
  EXPECT_EQ(v->GetPixel(int16_t(at % 640), int16_t(at / 640)), 0x52);
  EXPECT_EQ(v->readBank, 3);
  EXPECT_EQ(v->writeBank, 2) << "window A keeps its bank";
  uint16_t a = 0, b = 0;
  ASSERT_TRUE(card.GetWindow(0, a));
  ASSERT_TRUE(card.GetWindow(1, b));
  EXPECT_EQ(a, 2 * 16);
  EXPECT_EQ(b, 3 * 16);
  EXPECT_EQ(v->GetPixel(7, 250), 0x51) << "read back through window B";
  EXPECT_EQ(v->writeBank, 2);
}

}  // namespace
}  // namespace glyf::test
