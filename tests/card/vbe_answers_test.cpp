// The s3 profile's video BIOS answers beside the captured ones, byte for byte wherever the
// capture shows the BIOS wrote. The OEM strings are this card's own: their bytes are
// compared by where each string and its terminating zero lie, which fixes every pointer.
#include <gtest/gtest.h>

#include <cstring>

#include "card/card_fixtures.h"
#include "support/machine_test.h"

namespace glyf::test {
namespace {

// The captured program's buffer: segment 0191h, offset 1DB2h.
constexpr uint16_t kCallerSegment = 0x0191;
// The buffer must sit at the captured address because the answer holds far pointers into itself.
// At any other segment or offset those bytes would differ from the capture.
constexpr uint16_t kCallerOffset = 0x1DB2;

// Each test repeats a captured BIOS call and compares the registers and memory it leaves. Fixtures
// of a single call start with the returned AX word, so byte i of the buffer is byte 2 + i of the
// file.
class VbeAnswersTest : public MachineTest {
 protected:
  // The caller's buffer and the 512 bytes after it, filled with CCh (never written).
  uint8_t* Buffer() {
    uint8_t* b = pc().RealModeBytes(kCallerSegment, kCallerOffset, 1024);
    // Refilling before each call keeps an earlier answer from passing as this one, and shows how
    // far the BIOS wrote.
    std::memset(b, 0xCC, 1024);
    return b;
  }
};

TEST_F(VbeAnswersTest, ControllerBlockForASignedCallerMatchesTheCapture) {
  const std::vector<uint8_t> want = Fixture("CTRL.BIN");
  ASSERT_EQ(want.size(), 514u);
  uint8_t* b = Buffer();
  // The signature asks for the longer VBE 2 block with its OEM data. It has to follow Buffer(),
  // which would overwrite it with CCh.
  std::memcpy(b, "VBE2", 4);
  machine::RealModeBlock r = Int10(pc(), 0x4F00, 0, 0, 0, kCallerSegment, kCallerOffset);
  EXPECT_EQ(r.ax(), Word(want, 0));
  for (size_t i = 0; i < 512; ++i) {
    SCOPED_TRACE(i);
    if (i >= 0x100 && i < 0x200)  // OEM data: the strings' places, not their letters
      EXPECT_EQ(b[i] == 0, want[2 + i] == 0);
    else
      EXPECT_EQ(b[i], want[2 + i]);
  }
  for (size_t i = 512; i < 1024; ++i)
    ASSERT_EQ(b[i], 0xCC) << "byte " << i << " past the buffer";
  // The pointers lead to the card's own strings.
  const char* oem =
      reinterpret_cast<const char*>(pc().RealModeBytes(Word(want, 2 + 8), Word(want, 2 + 6), 1));
  // The far pointer at block byte 6 comes from the capture, offset word first and segment second,
  // so the string is found only if the BIOS put it at the captured address.
  EXPECT_STREQ(oem, Card(pc()).profile().oemString.c_str());
}

TEST_F(VbeAnswersTest, ControllerBlockForAVbe1CallerMatchesTheCapture) {
  const std::vector<uint8_t> want = Fixture("CTRLV1.BIN");
  // No signature is written here, so the first four bytes stay CCh and the BIOS answers as for a
  // VBE 1 caller.
  uint8_t* b = Buffer();
  machine::RealModeBlock r = Int10(pc(), 0x4F00, 0, 0, 0, kCallerSegment, kCallerOffset);
  EXPECT_EQ(r.ax(), Word(want, 0));
  EXPECT_EQ(0, std::memcmp(b, want.data() + 2, 512));  // 256 bytes written, 256 left CCh
  // The OEM string in ROM has the captured string's length.
  const std::vector<uint8_t> oem = Fixture("OEMSTR.BIN");
  const uint8_t* rom =
      pc().RealModeBytes(Word(want, 2 + 8), Word(want, 2 + 6), uint32_t(oem.size()));
  // This has to stop the test, since strlen would read through the pointer. The fixture's size
  // counts the terminating zero, hence the + 1 below.
  ASSERT_NE(rom, nullptr);
  EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(rom)) + 1, oem.size());
}

TEST_F(VbeAnswersTest, StringsInTheCallersBufferHaveTheCapturedLengths) {
  uint8_t* b = Buffer();
  std::memcpy(b, "VBE2", 4);
  Int10(pc(), 0x4F00, 0, 0, 0, kCallerSegment, kCallerOffset);
  const struct {
    size_t pointer;
    const char* fixture;
  } strings[] = {
      {0x06, "OEMSTR.BIN"}, {0x16, "OEMVEND.BIN"}, {0x1A, "OEMPROD.BIN"}, {0x1E, "OEMREV.BIN"}};
  // These pointers are taken from the answer itself. Each must stay in the caller's segment, and
  // the string it leads to must be as long as the captured one, terminating zero included.
  for (const auto& s : strings) {
    SCOPED_TRACE(s.fixture);
    // Low byte first: B2h 1Eh gives 1EB2h, which is 100h past the start of the buffer.
    const uint16_t offset = uint16_t(b[s.pointer] | b[s.pointer + 1] << 8);
    const uint16_t segment = uint16_t(b[s.pointer + 2] | b[s.pointer + 3] << 8);
    EXPECT_EQ(segment, kCallerSegment);
    const char* text = reinterpret_cast<const char*>(pc().RealModeBytes(segment, offset, 1));
    EXPECT_EQ(std::strlen(text) + 1, Fixture(s.fixture).size());
  }
}

TEST_F(VbeAnswersTest, ModeListMatchesTheCapture) {
  const std::vector<uint8_t> want = Fixture("MODELIST.BIN");
  // No BIOS call comes first, so the list must already lie in ROM at this fixed address. The
  // fixture's size decides how many bytes are compared.
  const uint8_t* list = pc().RealModeBytes(0xC000, 0x2EAB, uint32_t(want.size()));
  EXPECT_EQ(std::vector<uint8_t>(list, list + want.size()), want);
}

TEST_F(VbeAnswersTest, EveryListedModeAnswersAsCaptured) {
  const std::vector<uint8_t> all = Fixture("ALLMODES.BIN");
  // A record is 260 bytes: the mode number, the returned AX and a 256-byte mode block. Whole
  // records keep the reads below inside the vector.
  ASSERT_EQ(all.size() % 260, 0u);
  for (size_t at = 0; at < all.size(); at += 260) {
    const uint16_t mode = Word(all, at);
    SCOPED_TRACE(testing::Message() << "mode " << std::hex << mode);
    uint8_t* b = Buffer();
    machine::RealModeBlock r = Int10(pc(), 0x4F01, 0, mode, 0, kCallerSegment, kCallerOffset);
    EXPECT_EQ(r.ax(), Word(all, at + 2));
    EXPECT_EQ(0, std::memcmp(b, all.data() + at + 4, 256));
    for (size_t i = 256; i < 512; ++i)
      ASSERT_EQ(b[i], 0xCC) << "byte " << i;
  }
}

TEST_F(VbeAnswersTest, ModeBlocksAndFailuresMatchTheCapture) {
  // The comparison covers all 512 bytes, so a call must also leave untouched what the captured one
  // left as CCh. 4101h is mode 101h with bit 14, the linear frame buffer request.
  const struct {
    const char* file;
    uint16_t cx;
  } cases[] = {{"MODE100.BIN", 0x100}, {"MODE101.BIN", 0x101},   {"MODE103.BIN", 0x103},
               {"MODE105.BIN", 0x105}, {"MODE4101.BIN", 0x4101}, {"MODE013.BIN", 0x13},
               {"MODE1FF.BIN", 0x1FF}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::vector<uint8_t> want = Fixture(c.file);
    uint8_t* b = Buffer();
    machine::RealModeBlock r = Int10(pc(), 0x4F01, 0, c.cx, 0, kCallerSegment, kCallerOffset);
    EXPECT_EQ(r.ax(), Word(want, 0));
    EXPECT_EQ(0, std::memcmp(b, want.data() + 2, 512));
  }
}

// Reads all 768 DAC bytes through the ports.
std::vector<uint8_t> DacThroughPorts(machine::Pc& pc) {
  std::vector<uint8_t> dac(768);
  // One index write is enough: the card steps through red, green and blue and on to the next entry
  // by itself, so 768 reads cover all 256 entries.
  pc.ports.Write(0x3C7, 0);
  for (uint8_t& v : dac)
    v = pc.ports.Read(0x3C9);
  return dac;
}

// The captured probe's pattern, which no BIOS loads.
void Scribble(machine::Pc& pc) {
  pc.ports.Write(0x3C8, 0);
  // Entry 5, for example, becomes (1, 62, 21). The largest blue is 3 x 16 + 5 = 53, so no
  // component loses bits in the 6-bit DAC.
  for (int i = 0; i < 256; ++i) {
    pc.ports.Write(0x3C9, uint8_t(i >> 2));
    pc.ports.Write(0x3C9, uint8_t(63 - (i >> 2)));
    pc.ports.Write(0x3C9, uint8_t((i & 3) * 16 + 5));
  }
}

TEST_F(VbeAnswersTest, DacAfterEachModeSetMatchesTheCapture) {
  // This must come before any mode set or Scribble, as either would replace the power-on palette.
  EXPECT_EQ(DacThroughPorts(pc()), Fixture("DACTXT0.BIN")) << "at power-on";
  // The same mode can load different palettes: 13h set through 4F02h is expected to leave the one
  // of mode 101h, while AX=0013h leaves its own.
  const struct {
    const char* name;
    uint16_t ax, bx;
    const char* file;
  } sets[] = {
      {"4F02h 101h", 0x4F02, 0x101, "DAC101.BIN"}, {"AX=0013h", 0x0013, 0, "DAC13.BIN"},
      {"4F02h 13h", 0x4F02, 0x13, "DAC101.BIN"},   {"4F02h 4101h", 0x4F02, 0x4101, "DAC101.BIN"},
      {"4F02h 103h", 0x4F02, 0x103, "DAC101.BIN"}, {"AX=0003h", 0x0003, 0, "DACTXT3.BIN"}};
  for (const auto& s : sets) {
    SCOPED_TRACE(s.name);
    // With the pattern in place, a mode set that loads no palette, or only part of one, cannot
    // match by leftovers from the previous case.
    Scribble(pc());
    Int10(pc(), s.ax, s.bx);
    EXPECT_EQ(DacThroughPorts(pc()), Fixture(s.file));
  }
}

TEST_F(VbeAnswersTest, ModeSetsReportAsCaptured) {
  // getModeAx packs the columns in the high byte and the mode in the low one: 646Bh is 100
  // columns, mode 6Bh. rowsLess1 follows from the height: 600 lines / 16 = 37 whole rows, stored
  // as 36.
  const struct {
    const char* name;
    uint16_t ax, bx;
    uint16_t axAfter, getModeAx, current;
    uint8_t bdaMode;
    uint16_t columns, pageSize;
    uint8_t rowsLess1, charHeight;
  } sets[] = {
      {"4F02h 101h", 0x4F02, 0x0101, 0x004F, 0x5069, 0x0101, 0x69, 80, 0x0000, 29, 16},
      {"AX=0013h", 0x0013, 0, 0x0013, 0x2813, 0x0013, 0x13, 40, 0x2000, 24, 8},
      {"4F02h 13h", 0x4F02, 0x0013, 0x004F, 0x2813, 0x0013, 0x13, 40, 0x2000, 24, 8},
      {"4F02h 4101h", 0x4F02, 0x4101, 0x004F, 0x5069, 0x4101, 0x69, 80, 0x0000, 29, 16},
      {"4F02h 103h", 0x4F02, 0x0103, 0x004F, 0x646B, 0x0103, 0x6B, 100, 0x0000, 36, 16},
      {"AX=0003h", 0x0003, 0, 0x0003, 0x5003, 0x0003, 0x03, 80, 0x1000, 24, 16},
  };
  // The BIOS data area is fetched once and read again after each set, so the pointer must show
  // live memory.
  const uint8_t* bda = pc().RealModeBytes(0x0040, 0, 256);
  auto bdaWord = [bda](int at) { return uint16_t(bda[at] | bda[at + 1] << 8); };
  for (const auto& s : sets) {
    SCOPED_TRACE(s.name);
    EXPECT_EQ(Int10(pc(), s.ax, s.bx).ax(), s.axAfter);
    // BX goes in as FFFFh so that a zero BH proves the call wrote the page number.
    machine::RealModeBlock m = Int10(pc(), 0x0F00, 0xFFFF);
    EXPECT_EQ(m.ax(), s.getModeAx);
    EXPECT_EQ(m.bh(), 0);
    // The current mode keeps the linear bit: after 4101h it reads 4101h, not 0101h.
    machine::RealModeBlock c = Int10(pc(), 0x4F03);
    EXPECT_EQ(c.ax(), 0x004F);
    EXPECT_EQ(c.bx(), s.current);
    EXPECT_EQ(bda[0x49], s.bdaMode);
    EXPECT_EQ(bdaWord(0x4A), s.columns);
    EXPECT_EQ(bdaWord(0x4C), s.pageSize);
    EXPECT_EQ(bda[0x84], s.rowsLess1);
    EXPECT_EQ(bda[0x85], s.charHeight);
    EXPECT_EQ(bdaWord(0x63), 0x3D4);
    EXPECT_EQ(bda[0x65], 0x29);
    EXPECT_EQ(bda[0x87], 0x60);
    EXPECT_EQ(bda[0x89], 0x51);
  }
}

TEST_F(VbeAnswersTest, UnlistedModeFailsAndKeepMemoryKeepsTheFrame) {
  uint8_t* video = Card(pc()).memory();
  ASSERT_EQ(Int10(pc(), 0x4F02, 0x0101).ax(), 0x004F);
  // A refused set returns 014Fh and must leave the earlier mode current, which the next call
  // checks.
  EXPECT_EQ(Int10(pc(), 0x4F02, 0x01FF).ax(), 0x014F);
  EXPECT_EQ(Int10(pc(), 0x4F03).bx(), 0x0101);
  video[0] = 0x33;
  // 8101h is mode 101h with bit 15 set. That bit affects only this set and is not reported back as
  // part of the current mode.
  EXPECT_EQ(Int10(pc(), 0x4F02, 0x8101).ax(), 0x004F);
  EXPECT_EQ(video[0], 0x33) << "bit 15 keeps video memory";
  EXPECT_EQ(Int10(pc(), 0x4F03).bx(), 0x0101);
  EXPECT_EQ(Int10(pc(), 0x4F02, 0x0101).ax(), 0x004F);
  EXPECT_EQ(video[0], 0x00) << "a plain set clears it";
  // The card shows 256-colour modes only; other listed modes are refused.
  EXPECT_EQ(Int10(pc(), 0x4F02, 0x0112).ax(), 0x014F);
  EXPECT_EQ(Int10(pc(), 0x4F02, 0x0102).ax(), 0x014F);
}

TEST_F(VbeAnswersTest, WindowControlAnswersAsCaptured) {
  machine::VgaCard& card = Card(pc());
  ASSERT_EQ(Int10(pc(), 0x4F02, 0x0101).ax(), 0x004F);
  EXPECT_EQ(pc().RealModeBytes(0xA000, 0, 1)[0], 0x00);
  // The address is linear: F000h x 16 + 1320h = F1320h.
  const machine::RealModeServices::Routine* routine = pc().realMode.RoutineAt(0xF000 * 16 + 0x1320);
  ASSERT_NE(routine, nullptr) << "window routine at the captured WinFuncPtr";
  // ax, bx, dx in; ax, bx, dx out.
  struct Step {
    const char* name;
    uint16_t bx, dx, ax, bxOut, dxOut;
  };
  // BH selects the action, 00h to set and 01h to get, and BL the window, 0 for A and 1 for B. DX
  // carries the position in 64 KB units. The steps share the card's window position, so their
  // order matters.
  auto run = [&](const Step& s) {
    SCOPED_TRACE(s.name);
    machine::RealModeBlock r = Int10(pc(), 0x4F05, s.bx, 0, s.dx);
    EXPECT_EQ(r.ax(), s.ax);
    EXPECT_EQ(r.bx(), s.bxOut);
    EXPECT_EQ(r.dx(), s.dxOut);
  };
  // DX goes in as 1234h and must come back 0, so a get has to write it.
  run({"WGA0", 0x0100, 0x1234, 0x004F, 0x0100, 0x0000});
  run({"WSA1", 0x0000, 0x0001, 0x004F, 0x0000, 0x0001});
  run({"WGA1", 0x0100, 0x0000, 0x004F, 0x0100, 0x0001});
  pc().RealModeBytes(0xA000, 0, 1)[0] = 0x5A;  // host bytes are valid until the window moves
  run({"WSA0", 0x0000, 0x0000, 0x004F, 0x0000, 0x0000});
  pc().RealModeBytes(0xA000, 0, 1)[0] = 0xA5;
  run({"WSA1 again", 0x0000, 0x0001, 0x004F, 0x0000, 0x0001});
  EXPECT_EQ(pc().RealModeBytes(0xA000, 0, 1)[0], 0x5A);
  run({"WSA0 again", 0x0000, 0x0000, 0x004F, 0x0000, 0x0000});
  EXPECT_EQ(pc().RealModeBytes(0xA000, 0, 1)[0], 0xA5);
  // 1Fh is accepted, while 20h and 21h fail, return DX as given and leave the window at 1Fh, as
  // the gets between them show. 0200h succeeds yet reads back as 0.
  run({"WSA4", 0x0000, 0x0004, 0x004F, 0x0000, 0x0004});
  run({"WS1F", 0x0000, 0x001F, 0x004F, 0x0000, 0x001F});
  run({"WG1F", 0x0100, 0x0000, 0x004F, 0x0100, 0x001F});
  run({"WS20", 0x0000, 0x0020, 0x014F, 0x0000, 0x0020});
  run({"WG20", 0x0100, 0x0000, 0x004F, 0x0100, 0x001F});
  run({"WS21", 0x0000, 0x0021, 0x014F, 0x0000, 0x0021});
  run({"WG21", 0x0100, 0x0000, 0x004F, 0x0100, 0x001F});
  run({"WSAX", 0x0000, 0x0200, 0x004F, 0x0000, 0x0200});
  run({"WGAX", 0x0100, 0x0000, 0x004F, 0x0100, 0x0000});
  // Window B is refused for both get and set, with DX unchanged.
  run({"WGB_", 0x0101, 0xFFFF, 0x014F, 0x0101, 0xFFFF});
  run({"WSB1", 0x0001, 0x0001, 0x014F, 0x0001, 0x0001});
  run({"WGB1", 0x0101, 0xFFFF, 0x014F, 0x0101, 0xFFFF});
  run({"WGA_", 0x0100, 0x0000, 0x004F, 0x0100, 0x0000});
  // The far routine works on the same window as the interrupt: it sets position 2 and the
  // following 4F05h get reports it. AX starts as EEEEh so that 004Fh must have been written.
  machine::FarCallRegisters set{0xEEEE, 0x0000, 0, 0x0002};
  (*routine)(set);
  EXPECT_EQ(set.ax, 0x004F) << "WFS2";
  run({"WGA2", 0x0100, 0x0000, 0x004F, 0x0100, 0x0002});
  machine::FarCallRegisters get{0xEEEE, 0x0100, 0, 0x0000};
  (*routine)(get);
  EXPECT_EQ(get.ax, 0x004F) << "WFG_";
  EXPECT_EQ(get.dx, 0x0002);
  pc().RealModeBytes(0xA000, 0, 1)[0] = 0x77;
  EXPECT_EQ(card.memory()[2 * 0x10000], 0x77) << "RD2_: position 2 is the third 64 KB";
  // Only the set made through the routine counts. Neither its get nor the sets through the
  // interrupt add to the number.
  EXPECT_EQ(card.windowSetsByRoutine, 1u);
}

}  // namespace
}  // namespace glyf::test
