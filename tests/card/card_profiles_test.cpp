// The card profiles, the visible frame the presenters show, the window region, the
// linear frame buffer device and the GLYF_CARD setting.
#include <gtest/gtest.h>

#include <cstring>

#include <glyf/machine/display/presenter.h>
#include <glyf/machine/dpmi_host.h>
#include <glyf/platform/runtime.h>
#include <glyf/screen/startup.h>
#include "card/card_fixtures.h"
#include "support/machine_test.h"

namespace glyf::test {
namespace {

// Drives the emulated card as a program would, through INT 10h, the window routine and DPMI calls,
// and compares the answers with the card's own memory, the visible frame and the host pointers
// selectors resolve to. The tests start from FreshMachine, mostly with settings naming one card
// profile, and set a graphics mode before they move a window or map the frame buffer. Writes are
// made through one path and looked for through another, so a test passes only when both reach the
// same bytes.
machine::Settings Card(const std::string& name) {
  machine::Settings s;
  s.card = name;
  return s;
}

// Zeros carry meaning: physBase 0 expects the linear attribute bit clear, and winFuncPtr 0 skips
// the routine lookup. A controllerAx other than 004Fh ends the case early, so the remaining fields
// of such a row are not compared.
struct ProfileCase {
  const char* name;
  uint16_t controllerAx;  // 4F00h status
  uint16_t version;
  uint8_t winA, winB;
  uint16_t granularity;
  uint32_t physBase;     // PhysBasePtr of mode 101h
  uint32_t winFuncPtr;   // segment:offset of mode 101h
  uint16_t linearSetAx;  // 4F02h with BX = 4101h
  uint16_t totalMemory;  // 64 KB units
};

TEST(CardProfilesTest, EachProfileAnswersAsItsTableSays) {
  // linearSetAx cannot be derived from physBase: vbe12-split has no linear address yet accepts
  // 4101h, while s3-banked and nofunc refuse it with 014Fh.
  const ProfileCase cases[] = {
      {"s3", 0x004F, 0x0200, 0x07, 0x00, 64, 0xC0000000, 0xF0001320, 0x004F, 32},
      {"s3-banked", 0x004F, 0x0200, 0x07, 0x00, 64, 0, 0xF0001320, 0x014F, 32},
      {"vbe12-split", 0x004F, 0x0102, 0x05, 0x03, 4, 0, 0xC0001A40, 0x004F, 16},
      {"universal", 0x004F, 0x0200, 0x07, 0x00, 64, 0xE0000000, 0xC0000F00, 0x004F, 32},
      {"nofunc", 0x004F, 0x0200, 0x07, 0x00, 16, 0, 0x00000000, 0x014F, 32},
      {"vga", 0x4F00, 0, 0, 0, 0, 0, 0, 0x4F02, 0},
  };
  for (const ProfileCase& c : cases) {
    SCOPED_TRACE(c.name);
    machine::Pc& pc = FreshMachine(Card(c.name));
    // One block at 3000:0000 (linear 30000h) serves both the controller and the mode query, so the
    // controller fields must be checked before 4F01h overwrites them.
    uint8_t* b = pc.RealModeBytes(0x3000, 0, 512);
    // The fill makes a field the BIOS leaves unwritten read as CCh bytes instead of a plausible
    // zero. The VBE2 signature is how a caller asks for the VBE 2.0 form of the controller block.
    std::memset(b, 0xCC, 512);
    std::memcpy(b, "VBE2", 4);
    EXPECT_EQ(Int10(pc, 0x4F00, 0, 0, 0, 0x3000, 0).ax(), c.controllerAx);
    // A BIOS without VBE gives AX back unchanged, so 4F00h and 4F02h return as they were sent.
    if (c.controllerAx != 0x004F) {
      EXPECT_EQ(0, std::memcmp(b, "VBE2", 4)) << "no VBE: the buffer stays as it was";
      EXPECT_EQ(Int10(pc, 0x4F02, 0x0101).ax(), 0x4F02);
      Int10(pc, 0x0013);
      EXPECT_EQ(pc.VisibleFrame().mode, 0x13) << "the plain BIOS sets mode 13h";
      continue;
    }
    // Captures the pointer, not the contents: word(4) is the version after 4F00h and the
    // granularity once 4F01h has refilled the block.
    auto word = [b](int at) { return uint16_t(b[at] | b[at + 1] << 8); };
    EXPECT_EQ(word(4), c.version);
    EXPECT_EQ(word(0x12), c.totalMemory);
    ASSERT_EQ(Int10(pc, 0x4F01, 0, 0x101, 0, 0x3000, 0).ax(), 0x004F);
    EXPECT_EQ(b[2], c.winA);
    EXPECT_EQ(b[3], c.winB);
    EXPECT_EQ(word(4), c.granularity);
    uint32_t phys, func;
    std::memcpy(&phys, b + 0x28, 4);
    std::memcpy(&func, b + 0x0C, 4);
    EXPECT_EQ(phys, c.physBase);
    EXPECT_EQ(func, c.winFuncPtr);
    EXPECT_EQ(b[0] & 0x80, c.physBase ? 0x80 : 0) << "linear frame buffer attribute";
    if (func != 0) {
      // Turns segment:offset into a linear address: C0001A40h gives C000h * 16 + 1A40h = C1A40h.
      EXPECT_NE(pc.realMode.RoutineAt((func >> 16) * 16 + (func & 0xFFFF)), nullptr);
    }
    EXPECT_EQ(Int10(pc, 0x4F02, 0x4101).ax(), c.linearSetAx);
  }
}

TEST(CardProfilesTest, UniversalOemStringHoldsTheWordInMixedCase) {
  machine::Pc& pc = FreshMachine(Card("universal"));
  // The Card(name) helper of this unnamed namespace hides the Card(Pc&) of card_fixtures.h, so the
  // card is reached through CardOf.
  const std::string& oem = machine::CardOf(pc)->profile().oemString;
  std::string upper = oem;
  for (char& ch : upper)
    if (ch >= 'a' && ch <= 'z') ch = char(ch - 32);
  // The word must appear once case is ignored, but neither all in capitals nor all in small
  // letters, so a search that respects case misses it both ways.
  EXPECT_NE(upper.find("UNIVERSAL"), std::string::npos);
  EXPECT_EQ(oem.find("UNIVERSAL"), std::string::npos);
  EXPECT_EQ(oem.find("universal"), std::string::npos);
}

TEST(CardProfilesTest, UnknownProfileEndsTheProgramWithOneLine) {
  // The statement runs in a child process, so its exit leaves the test program running. The
  // anchors and [^\n]* require the error output to be exactly one line.
  EXPECT_EXIT(FreshMachine(Card("cga")), testing::ExitedWithCode(2),
              "^GLYF_CARD: bad value 'cga' \\(s3, s3-banked, [^\n]*\\)\n$");
}

// Counts the mode changes the card announces.
class CountingPresenter : public machine::Presenter {
 public:
  // Counts into the test's own variable, which stays readable after the machine has taken
  // ownership of the presenter.
  explicit CountingPresenter(int& count) : count_(count) {}
  // Returns a fixed key at once, so nothing waits for a keyboard.
  uint16_t WaitForKey() override { return 0x011B; }
  void ModeChanged() override { ++count_; }

 private:
  int& count_;
};

TEST(VisibleFrameTest, FrameFollowsTheModeAndEveryModeSetIsAnnounced) {
  machine::Pc& pc = FreshMachine();
  int changes = 0;
  // Installed after FreshMachine, so the count starts with the first mode set below.
  pc.SetPresenter(std::make_unique<CountingPresenter>(changes));
  EXPECT_FALSE(pc.VisibleFrame().graphics) << "power-on text mode";
  EXPECT_EQ(pc.VisibleFrame().mode, 0x03);

  Int10(pc, 0x0013);
  machine::Frame f = pc.VisibleFrame();
  EXPECT_TRUE(f.graphics);
  EXPECT_EQ(f.mode, 0x13);
  EXPECT_EQ(f.width, 320);
  EXPECT_EQ(f.height, 200);
  EXPECT_EQ(f.pitch, 320u);
  // 320 x 200 fills a 4:3 screen, so a pixel's width over its height is (4 * 200) / (3 * 320) =
  // 5/6.
  EXPECT_DOUBLE_EQ(f.pixelAspect, 5.0 / 6.0);
  EXPECT_EQ(f.pixels, machine::CardOf(pc)->memory());
  EXPECT_EQ(0, std::memcmp(f.dac.data(), Fixture("DAC13.BIN").data(), 768));
  // f was taken before this write and still shows it: its pixels point into live video memory.
  // Offset 321 is row 1 * 320 + column 1.
  pc.RealModeBytes(0xA000, 321, 1)[0] = 9;
  EXPECT_EQ(f.pixels[321], 9) << "pixel (1, 1)";

  Int10(pc, 0x4F02, 0x4103);
  f = pc.VisibleFrame();
  EXPECT_EQ(f.mode, 0x103) << "without bit 14";
  EXPECT_EQ(f.width, 800);
  EXPECT_EQ(f.height, 600);
  EXPECT_DOUBLE_EQ(f.pixelAspect, 1.0);
  Int10(pc, 0x4F02, 0x0107);
  EXPECT_DOUBLE_EQ(pc.VisibleFrame().pixelAspect, 4.0 * 1024 / (3.0 * 1280));
  Int10(pc, 0x4F02, 0x01FF);  // refused: no change
  Int10(pc, 0x0003);
  EXPECT_FALSE(pc.VisibleFrame().graphics);
  // The four are 13h, 4103h, 0107h and 03h; the refused 01FFh must not be announced.
  EXPECT_EQ(changes, 4);
}

TEST(WindowRegionTest, SplitWindowsWriteThroughAAndReadThroughB) {
  machine::Pc& pc = FreshMachine(Card("vbe12-split"));
  machine::VgaCard& card = *machine::CardOf(pc);
  ASSERT_EQ(Int10(pc, 0x4F02, 0x0101).ax(), 0x004F);
  uint8_t* video = card.memory();
  video[0x3000] = 0x44;                                      // position 3 of 4 KB
  // BH = 0 sets a position, BL picks the window and DX holds the position: 16 * 4 KB = 10000h,
  // which is why offset 5 lands on video[0x10005].
  ASSERT_EQ(Int10(pc, 0x4F05, 0x0000, 0, 16).ax(), 0x004F);  // window A at 64 KB
  ASSERT_EQ(Int10(pc, 0x4F05, 0x0001, 0, 3).ax(), 0x004F);   // window B at 12 KB
  const uint16_t sel = SelA000;
  pc.Resolve(sel, 5, 1, machine::Access::Write)[0] = 0x55;
  EXPECT_EQ(video[0x10005], 0x55);
  EXPECT_EQ(pc.Resolve(sel, 0, 1, machine::Access::Read)[0], 0x44);
  EXPECT_THROW(pc.Resolve(sel, 0, 1, machine::Access::ReadWrite), FaultRaised)
      << "one pointer cannot read B and write A";
  // With B moved to A's position both windows show the same bytes, so one pointer can serve reads
  // and writes again.
  ASSERT_EQ(Int10(pc, 0x4F05, 0x0001, 0, 16).ax(), 0x004F);
  EXPECT_EQ(pc.Resolve(sel, 5, 1, machine::Access::ReadWrite)[0], 0x55);
  EXPECT_EQ(Int10(pc, 0x4F05, 0x0000, 0, 256).ax(), 0x004F) << "DL alone: 256 is position 0";
  EXPECT_EQ(Int10(pc, 0x4F05, 0x0100).dx(), 0);
}

// Every window number BL and every position DL through the window routine, on the cards
// with one: a window that exists takes the positions inside video memory and shows them;
// anything else is refused and moves nothing.
TEST(WindowRegionTest, TheRoutineTakesOnlyPositionsOfWindowsThatExist) {
  struct Case {
    const char* card;
    uint32_t windows;   // windows that exist: bit 0 A, bit 1 B
    uint32_t granule;   // bytes of a position step
    // For s3, 32 * 64 KB of memory / 64 KB gives 32; for vbe12-split, 16 * 64 KB / 4 KB gives 256,
    // so there every DL value is a valid position.
    uint32_t accepted;  // positions a window takes (video memory / granule, at most 256)
  };
  const Case cases[] = {
      {"s3", 1, 0x10000, 32},
      {"vbe12-split", 3, 0x1000, 256},
      {"universal", 1, 0x10000, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.card);
    machine::Pc& pc = FreshMachine(Card(c.card));
    machine::VgaCard& card = *machine::CardOf(pc);
    ASSERT_EQ(Int10(pc, 0x4F02, 0x0101).ax(), 0x004F);
    const machine::FarRoutine* routine =
        pc.realMode.RoutineAt(card.profile().WindowRoutineLinear());
    ASSERT_NE(routine, nullptr);
    uint8_t* const video = card.memory();
    for (uint32_t bl = 0; bl < 256; ++bl)
      for (uint32_t dl = 0; dl < 256; ++dl) {
        // Read afresh for each pair, since accepted moves carry over to the next one. FFFFh is
        // also what now starts from below, so a window whose value GetWindow leaves alone compares
        // equal.
        uint16_t before[2] = {0xFFFF, 0xFFFF};
        card.GetWindow(0, before[0]);
        card.GetWindow(1, before[1]);
        uint8_t* const bytesBefore[2] = {card.WindowBytes(0), card.WindowBytes(1)};
        // EEEEh is neither status, so a routine that leaves AX alone fails. DH = 12h must be
        // ignored: DX = 1205h means position 5.
        machine::FarCallRegisters r{0xEEEE, uint16_t(bl), 0, uint16_t(0x1200 | dl)};
        (*routine)(r);
        // bl < 2 comes first and also keeps the shift in range, as BL runs to 255 and shifting a
        // 32-bit value by 32 or more is undefined.
        const bool exists = bl < 2 && (c.windows >> bl & 1);
        const bool ok = exists && dl < c.accepted;
        // A plain comparison that stops at the first failure, because the loops make 65536 calls
        // per card.
        if (r.ax != (ok ? 0x004F : 0x014F)) {
          ADD_FAILURE() << "BL " << bl << " DL " << dl << ": AX " << std::hex << r.ax;
          return;
        }
        for (uint8_t w = 0; w < 2; ++w) {
          uint16_t now = 0xFFFF;
          card.GetWindow(w, now);
          const bool moved = ok && w == bl;
          // Only the addressed window may change. On vbe12-split, BL = 1 and DL = 3 put window B
          // at video + 3000h and leave A where it was.
          if (now != (moved ? dl : before[w]) ||
              card.WindowBytes(w) != (moved ? video + dl * c.granule : bytesBefore[w])) {
            ADD_FAILURE() << "BL " << bl << " DL " << dl << ": window " << int(w);
            return;
          }
        }
      }
  }
}

// A mode set puts both windows back at position 0: host bytes kept from the window before
// are retired as by a move.
TEST(WindowRegionTest, AModeSetRetiresBytesKeptFromTheWindow) {
  machine::Pc& pc = FreshMachine(Card("vbe12-split"));
  machine::VgaCard& card = *machine::CardOf(pc);
  ASSERT_EQ(Int10(pc, 0x4F02, 0x0101).ax(), 0x004F);
  ASSERT_EQ(Int10(pc, 0x4F05, 0x0000, 0, 16).ax(), 0x004F);
  const uint64_t epoch = *WindowEpoch;
  // Bit 15 asks to keep video memory, and the mode is the one already set, so the windows' return
  // to 0 is what this test observes.
  ASSERT_EQ(Int10(pc, 0x4F02, 0x8101).ax(), 0x004F);
  EXPECT_NE(*WindowEpoch, epoch);
  EXPECT_EQ(WriteBytes(SelA000, 0, 1), card.memory());
}

TEST(WindowRegionTest, KeptViewsFollowEveryMoveAndFaultAsResolving) {
  machine::Pc& pc = FreshMachine(Card("vbe12-split"));
  machine::VgaCard& card = *machine::CardOf(pc);
  ASSERT_EQ(Int10(pc, 0x4F02, 0x0101).ax(), 0x004F);
  uint8_t* video = card.memory();
  // A program's own selector onto A0000h, 4 KB past the window's start.
  const uint16_t own = AllocSelector();
  // A1000h + EFFFh = AFFFFh, so the selector ends exactly where the 64 KB window does.
  ASSERT_TRUE(SetSelectorBase(own, 0xA1000));
  ASSERT_TRUE(SetSelectorLimit(own, 0xEFFF));
  // The views are made once, before any move, and must follow the window without being made again.
  // The last argument picks the access: true follows window A, false window B.
  const BytesView writes = ViewBytes(SelA000, 0, 0x10000, true);
  const BytesView reads = ViewBytes(SelA000, 0, 0x10000, false);
  const BytesView ownWrites = ViewBytes(own, 0x10, 1, true);
  const uint64_t epoch = *MemoryEpoch;
  struct Move {
    uint16_t a, b;  // positions of windows A (writes) and B (reads) in 4 KB units
  };
  for (const Move m : {Move{0, 0}, Move{16, 3}, Move{3, 16}, Move{255, 0}, Move{7, 7}}) {
    SCOPED_TRACE(testing::Message() << "A " << m.a << ", B " << m.b);
    ASSERT_EQ(Int10(pc, 0x4F05, 0x0000, 0, m.a).ax(), 0x004F);
    ASSERT_EQ(Int10(pc, 0x4F05, 0x0001, 0, m.b).ax(), 0x004F);
    ASSERT_EQ(*MemoryEpoch, epoch) << "a move leaves the memory map as it was";
    EXPECT_EQ(writes.Bytes(), WriteBytes(SelA000, 0, 0x10000));
    EXPECT_EQ(writes.Bytes(), video + m.a * 0x1000);
    EXPECT_EQ(reads.Bytes(), ReadBytes(SelA000, 0, 0x10000));
    EXPECT_EQ(reads.Bytes(), video + m.b * 0x1000);
    EXPECT_EQ(ownWrites.Bytes(), WriteBytes(own, 0x10, 1));
    // Offset 10h of this selector is A1010h, 1010h into the window: with A at position 16 that is
    // video + 11010h.
    EXPECT_EQ(ownWrites.Bytes(), video + m.a * 0x1000 + 0x1010);
  }
  // Memory that does not follow the window is kept as it was resolved.
  const uint16_t data = AllocSelector();
  ASSERT_TRUE(SetSelectorBase(data, 0x20000));
  ASSERT_TRUE(SetSelectorLimit(data, 0xFF));
  EXPECT_EQ(ViewBytes(data, 0x10, 4, true).Bytes(), WriteBytes(data, 0x10, 4));
  // The checks of ReadBytes and WriteBytes: the limit, the rights, a valid selector.
  EXPECT_THROW(ViewBytes(data, 0xFF, 2, false), FaultRaised);
  EXPECT_THROW(ViewBytes(own, 0xEFFF, 2, true), FaultRaised);
  // A code alias can be read but not written, so asking for a writing view must fault.
  EXPECT_THROW(ViewBytes(CreateCodeAlias(data), 0, 1, true), FaultRaised);
  EXPECT_THROW(ViewBytes(0x1234, 0, 1, false), FaultRaised);
}

TEST(LinearFrameBufferTest, MappedDeviceIsVideoMemory) {
  machine::Pc& pc = FreshMachine();
  ASSERT_EQ(Int10(pc, 0x4F02, 0x4101).ax(), 0x004F);
  auto map = [&pc](uint32_t size) {
    machine::DpmiCall c;
    c.ax = 0x0800;
    c.bx = 0xC000;  // physical C0000000h
    c.cx = 0x0000;
    // DPMI takes the size in SI:DI: 640 * 480 = 4B000h gives SI = 4 and DI = B000h. The linear
    // address comes back in BX:CX, and carry reports a refusal.
    c.si = uint16_t(size >> 16);
    c.di = uint16_t(size);
    machine::Int31(pc, c);
    return c;
  };
  EXPECT_TRUE(map(0x300000).carry) << "more than the card has";
  machine::DpmiCall c = map(640 * 480);
  ASSERT_FALSE(c.carry);
  const uint32_t linear = uint32_t(c.bx) << 16 | c.cx;
  EXPECT_EQ(linear, 0xC0000000u);
  // Writes the last byte of the mapping, offset 307199, so a mapping that is too short or shifted
  // shows up.
  pc.memory.Host(linear + 640 * 479 + 639, 1, machine::Access::Write)[0] = 0x7E;
  EXPECT_EQ(pc.VisibleFrame().pixels[640 * 479 + 639], 0x7E);
}

}  // namespace
}  // namespace glyf::test
