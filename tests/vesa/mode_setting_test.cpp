// VesaScreen construction, mode setting on every card profile, the information calls,
// the window routine and read window choices, the hardware palette and Destroy.
#include <gtest/gtest.h>

#include <cstring>

#include <glyf/platform/runtime.h>
#include <glyf/screen/startup.h>
#include <glyf/vesa/vbe_blocks.h>
#include "card/card_fixtures.h"
#include "vesa_test_support.h"

namespace glyf::test {
namespace {

// The block count is taken before construction so that the two information blocks show up as
// exactly two more. A segment limit is the last valid offset, so 513 means 514 bytes for the mode
// block and 511 means 512 bytes for the controller block.
TEST(VesaCreateTest, FreshScreenHasNoModeAndItsBlocks) {
  MachineWithCard("s3");
  const size_t blocks = machine::ThePc().runtime.ConventionalBlockCount();
  VesaPtr v = MakeVesa();
  EXPECT_EQ(v->kind, None);
  EXPECT_EQ(v->selector, 0);
  EXPECT_EQ(v->writeBank, -1);
  EXPECT_EQ(v->readBank, -1);
  EXPECT_EQ(v->readWindow, 0);
  EXPECT_EQ(v->modeSet, 0);
  EXPECT_EQ(v->linearFrameBuffer, 0);
  EXPECT_EQ(v->windowCodeSelector, 0);
  EXPECT_TRUE(SelectorValid(v->windowSelector));
  EXPECT_EQ(v->modeInfo.offset, 0);
  EXPECT_EQ(SegmentLimit(v->modeInfo.selector), 513u);
  EXPECT_EQ(SegmentLimit(v->controllerInfo.selector), 511u);
  EXPECT_EQ(machine::ThePc().runtime.ConventionalBlockCount(), blocks + 2);
  v->PutPixel(0, 0, 1);  // no mode: nothing drawn, nothing faults
  v->HLine(0, 100, 0, 1);
  v->Clear(3);
  EXPECT_EQ(v->GetPixel(0, 0), TransparentColour);
}

// One row of the table below: what is asked of which card, and what the screen and the card must
// show afterwards. The mode goes to ApplyMode as written, flag bits included, so 0xC101 on a card
// without a linear buffer is expected to end as 0x0101.
struct ModeCase {
  const char* name;
  const char* profile;
  bool disableLinear;
  uint16_t mode;
  bool linear;
  uint16_t cardMode;  // what 4F03h reports afterwards
  WindowRoutine routine;
  uint16_t step;  // bank table step
  uint16_t readWindow;
  uint16_t width, maxX, maxY;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ModeCase; elsewhere a failing case would be printed as raw bytes.
void PrintTo(const ModeCase& c, std::ostream* os) {
  *os << c.name;
}

class ApplyModeTest : public testing::TestWithParam<ModeCase> {};

TEST_P(ApplyModeTest, SurfaceDescribesTheMode) {
  const ModeCase& c = GetParam();
  MachineWithCard(c.profile);
  // Set after MachineWithCard, which puts the flag back to false, and cleared straight after
  // ApplyMode so that the global does not leak into later code.
  DisableLinearBuffer = c.disableLinear;
  VesaPtr v = MakeVesa();
  v->ApplyMode(c.mode);
  DisableLinearBuffer = false;
  EXPECT_EQ(v->modeSet, 1);
  EXPECT_EQ(v->kind, Foreign);
  EXPECT_EQ(v->bitsPerPixel, 8);
  EXPECT_EQ(v->linearFrameBuffer, c.linear ? 1 : 0);
  if (c.linear)
    EXPECT_NE(v->selector, SelA000);
  else
    EXPECT_EQ(v->selector, SelA000);
  EXPECT_EQ(CurrentMode(), c.cardMode);
  EXPECT_EQ(v->width, c.width);
  EXPECT_EQ(v->maxX, c.maxX);
  EXPECT_EQ(v->maxY, c.maxY);
  EXPECT_EQ(v->height, c.maxY + 1);
  EXPECT_EQ(v->rows[1], c.width);
  // Row offsets run past the visible height and need more than 16 bits: at a width of 800 the last
  // entry is 4095 * 800 = 3276000.
  EXPECT_EQ(v->rows[4095], 4095u * c.width);
  EXPECT_EQ(v->windowFunction.routine, c.routine);
  EXPECT_EQ(v->readWindow, c.readWindow);
  // Mode 13h fits in one 64 KB window, so its rows make no claim about the bank table or the
  // current banks.
  if (c.mode != 0x13) {
    EXPECT_EQ(v->bankTable[1], c.step);
    EXPECT_EQ(v->bankTable[479], uint16_t(479 * c.step));
    EXPECT_EQ(v->writeBank, 0);
    EXPECT_EQ(v->readBank, 0);
  }
  // The palette copy is the DAC as the mode set left it.
  EXPECT_EQ(0, std::memcmp(v->palette, Fixture("DAC101.BIN").data(), 768));
  uint8_t r, g, b;
  v->GetPaletteEntry(40, r, g, b);
  EXPECT_EQ(r, 0x3F);
  EXPECT_EQ(g, 0x00);
  EXPECT_EQ(b, 0x00);
  // The surface reaches the whole frame, by whichever path.
  v->PutPixel(int16_t(c.maxX), int16_t(c.maxY), 0x5C);
  // The last pixel is the hardest to reach. In 800 x 600 it lies at 599 * 800 + 799 = 479999,
  // which is in bank 7 when the mode is banked. Reading it back through the screen tests the read
  // path, while the frame taken from the card shows that the write reached the right place.
  EXPECT_EQ(v->GetPixel(int16_t(c.maxX), int16_t(c.maxY)), 0x5C);
  const std::vector<uint8_t> frame = VisiblePixels();
  EXPECT_EQ(frame.back(), 0x5C);
}

// Linear and banked rows differ in the selector and usually in bit 14 of the reported mode. The
// split_4101 row is the exception: the caller's own bit 14 reaches the card although the surface
// stays banked.
const ModeCase kModeCases[] = {
    {"s3_101_linear", "s3", false, 0x101, true, 0x4101, DirectWindowRoutine, 1, 0, 640, 639, 479},
    {"s3_103_banked", "s3", true, 0x103, false, 0x0103, DirectWindowRoutine, 1, 0, 800, 799, 599},
    {"s3_13", "s3", false, 0x13, false, 0x0013, EmptyWindowRoutine, 0, 0, 320, 319, 199},
    {"s3banked_101", "s3-banked", false, 0xC101, false, 0x0101, DirectWindowRoutine, 1, 0, 640, 639,
     479},
    {"split_101", "vbe12-split", false, 0x101, false, 0x0101, DirectWindowRoutine, 16, 1, 640, 639,
     479},
    {"split_4101", "vbe12-split", false, 0x4101, false, 0x4101, DirectWindowRoutine, 16, 1, 640,
     639, 479},
    {"universal_103", "universal", false, 0x103, true, 0x4103, BiosWindowRoutine, 1, 0, 800, 799,
     599},
    {"universal_101_banked", "universal", true, 0x101, false, 0x0101, BiosWindowRoutine, 1, 0, 640,
     639, 479},
    {"nofunc_103", "nofunc", false, 0x103, false, 0x0103, BiosWindowRoutine, 4, 0, 800, 799, 599},
    {"vga_13", "vga", false, 0x13, false, 0x0013, EmptyWindowRoutine, 0, 0, 320, 319, 199},
};
// The name becomes part of the test's name, so each one must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Profiles, ApplyModeTest, testing::ValuesIn(kModeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// SetMode is stricter than ApplyMode: it refuses 13h on the card without VBE, where ApplyMode
// enters it. A refusal must leave both the card's mode and the screen untouched, which is why the
// mode is recorded beforehand.
TEST(SetModeTest, AcceptsWhatTheBiosOffers) {
  const struct {
    const char* profile;
    uint16_t mode;
    bool accepted;
  } cases[] = {
      {"s3", 0x101, true},          {"s3", 0x13, true},
      {"s3", 0x12, false},          {"s3", 0x03, false},
      {"s3", 0x1FF, false},         {"vga", 0x13, false},
      {"vga", 0x101, false},        {"vbe12-split", 0x107, false},
      {"vbe12-split", 0x105, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.profile << " mode " << std::hex << c.mode);
    MachineWithCard(c.profile);
    VesaPtr v = MakeVesa();
    const uint16_t before = CurrentMode();
    EXPECT_EQ(v->SetMode(c.mode), c.accepted);
    EXPECT_EQ(v->modeSet, c.accepted ? 1 : 0);
    if (!c.accepted) {
      EXPECT_EQ(CurrentMode(), before) << "a refused mode makes no mode call";
      EXPECT_EQ(v->selector, 0);
    }
  }
}

// The successful query comes first on purpose, as it leaves a valid description in the shared
// block. The second query fails, so only its status tells that the contents belong to another
// mode.
TEST(SetModeTest, AFailedModeQueryIsNotTakenFromAnEarlierAnswer) {
  MachineWithCard("s3");
  VesaPtr v = MakeVesa();
  ASSERT_TRUE(v->ModeSupported(0x101));
  EXPECT_FALSE(v->ModeSupported(0x1FF)) << "the block still holds mode 101h";
  EXPECT_FALSE(v->SetMode(0x1FF));
  // ApplyMode of a mode the BIOS does not describe leaves the screen without a mode.
  v->ApplyMode(0x1FF);
  EXPECT_EQ(v->modeSet, 0);
  EXPECT_EQ(v->selector, 0);
  EXPECT_EQ(CurrentMode(), 0x03);
}

TEST(SetModeTest, ApplyModeOf13hWorksWithoutVbe) {
  MachineWithCard("vga");
  VesaPtr v = MakeVesa();
  EXPECT_EQ(v->GetControllerInfo(), 0x4F00) << "the AX the BIOS left";
  v->ApplyMode(0x13);
  EXPECT_EQ(v->modeSet, 1);
  EXPECT_EQ(machine::ThePc().VisibleFrame().mode, 0x13);
  EXPECT_EQ(CardOfMachine().dac().miscOutput(), 0xE3);
  v->Clear(4);
  v->HLine(0, 319, 199, 9);
  const std::vector<uint8_t> frame = VisiblePixels();
  EXPECT_EQ(frame[0], 4);
  // HLine includes its right end: 199 * 320 + 319 = 63999 is the last pixel of the frame.
  EXPECT_EQ(frame[199 * 320 + 319], 9);
}

// The BIOS reports real-mode segment:offset pointers, which protected-mode code can't follow.
// After the call each one checked here holds a selector whose base is the segment times 16, so
// segment C000h gives base C0000h. The product revision pointer leads back into the block itself
// and so shares its base.
TEST(SetModeTest, ControllerBlockPointersBecomeSelectors) {
  MachineWithCard("s3");
  VesaPtr v = MakeVesa();
  ASSERT_EQ(v->GetControllerInfo(), kVbeSuccess);
  const ControllerInfoBlock c = ReadBlock<ControllerInfoBlock>(v->controllerInfo);
  EXPECT_EQ(0, std::memcmp(c.vbeSignature, "VESA", 4));
  EXPECT_EQ(c.vbeVersion, 0x0200);
  const char* oem =
      reinterpret_cast<const char*>(ReadBytes(c.oemStringPtr.selector, c.oemStringPtr.offset, 24));
  EXPECT_STREQ(oem, CardOfMachine().profile().oemString.c_str());
  const uint8_t* list = ReadBytes(c.videoModePtr.selector, c.videoModePtr.offset, 4);
  EXPECT_EQ(list[0] | list[1] << 8, 0x100);
  EXPECT_EQ(GetSelectorBase(c.videoModePtr.selector), 0xC0000u);
  EXPECT_EQ(GetSelectorBase(c.oemProductRevPtr.selector), SelectorBase(v->controllerInfo.selector));
  EXPECT_EQ(v->GetModeInfo(0x103), kVbeSuccess);
  EXPECT_EQ(ReadBlock<ModeInfoBlock>(v->modeInfo).xResolution, 800);
  // In a VBE status the low byte 4Fh says that the function exists and the high byte 01h that it
  // failed. SetMode still accepts 13h on this card, so that choice can't depend on this call.
  EXPECT_EQ(v->GetModeInfo(0x13), 0x014F);
}

TEST(BankTableTest, StepsFollowTheGranularity) {
  for (uint16_t granularity : {64, 32, 16, 4, 0}) {
    SCOPED_TRACE(granularity);
    machine::CardProfile p = ProfileLike("s3-banked");
    p.granularityKb = granularity;
    MachineWithCard(p);
    VesaPtr v = MakeVesa();
    v->ApplyMode(0x101);
    // Window positions count in granularity units, so moving on by 64 KB takes 64 / granularity of
    // them: 16 for 4 KB. A granularity of 0 must not be divided by and counts as step 1.
    const uint16_t step = granularity ? 64 / granularity : 1;
    for (int i = 0; i < kBankTableSize; ++i)
      ASSERT_EQ(v->bankTable[i], uint16_t(i * step)) << "entry " << i;
    // Drawing lands where it should whatever the step.
    v->PutPixel(639, 479, 0x21);
    // Offset 479 * 640 + 639 = 307199 is byte 45055 of bank 4. With 4 KB granularity, entry 4 is
    // 64, and 64 * 4 KB is the same 256 KB start as with any other step.
    EXPECT_EQ(CardOfMachine().memory()[479 * 640 + 639], 0x21);
  }
}

// The search ignores case, needs the word unbroken and looks no further than 32 characters. Only
// the OEM string differs from the s3 profile, which otherwise gets the direct routine, so a
// changed result comes from the name alone.
TEST(WindowRoutineTest, OemNameCountsWithinItsFirst32Characters) {
  const struct {
    const char* oem;
    WindowRoutine routine;
  } cases[] = {
      {"uNiVeRsAl", BiosWindowRoutine},
      {"Some card, universal", BiosWindowRoutine},
      {"23 characters before...Universal", BiosWindowRoutine},     // ends at the 32nd
      {"24 characters before....Universal", DirectWindowRoutine},  // its last letter is 33rd
      {"univers al", DirectWindowRoutine},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.oem);
    machine::CardProfile p = ProfileLike("s3");
    p.oemString = c.oem;
    MachineWithCard(p);
    VesaPtr v = MakeVesa();
    v->ApplyMode(0x101);
    EXPECT_EQ(v->windowFunction.routine, c.routine);
  }
}

TEST(WindowRoutineTest, EachPathMovesTheWindow) {
  const struct {
    const char* profile;
    bool forceBios;
    uint32_t byInterrupt, byRoutine;
  } cases[] = {
      {"s3", false, 0, 1}, {"s3", true, 1, 0}, {"universal", false, 1, 0}, {"nofunc", false, 1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.profile << (c.forceBios ? " forced" : ""));
    MachineWithCard(c.profile);
    // With a linear buffer no window would have to move, so it is turned off here. Both flags must
    // be set after MachineWithCard, which clears them.
    DisableLinearBuffer = true;
    ForceBiosWindow = c.forceBios;
    VesaPtr v = MakeVesa();
    v->ApplyMode(0x101);
    DisableLinearBuffer = ForceBiosWindow = false;
    machine::VgaCard& card = CardOfMachine();
    // Row 479 starts at 479 * 640 = 306560, beyond the first 64 KB, so this write can't succeed
    // without a window move. The exact counts show that one move is made, and by which path.
    v->PutPixel(0, 479, 0x42);  // bank 4
    EXPECT_EQ(card.windowSetsByInterrupt, c.byInterrupt);
    EXPECT_EQ(card.windowSetsByRoutine, c.byRoutine);
    EXPECT_EQ(card.memory()[479 * 640], 0x42);
    // The far address of the card's routine is checked only where it is called directly: base
    // F0000h plus offset 1320h is linear F1320h.
    if (c.byRoutine) {
      EXPECT_EQ(GetSelectorBase(v->windowCodeSelector), 0xF0000u);
      EXPECT_EQ(v->windowFunction.code.selector, v->windowCodeSelector);
      EXPECT_EQ(v->windowFunction.code.offset, 0x1320);
    }
  }
}

// One screen is kept while the cards change beneath it, because the choice being tested is carried
// over from the previous mode. A new screen starts with window 0 and could not show that 1 was
// kept.
TEST(ReadWindowTest, ReadableWindowIsChosenAndNeitherKeepsTheChoice) {
  machine::CardProfile split = ProfileLike("vbe12-split");
  MachineWithCard(split);
  VesaPtr v = MakeVesa();
  v->ApplyMode(0x101);
  EXPECT_EQ(v->readWindow, 1);
  // The same screen on a card where neither window is readable keeps window B.
  machine::CardProfile blind = split;
  // Bit 1 of the VBE window attributes marks a window as readable, and 01h leaves it clear.
  blind.winBAttributes = 0x01;
  machine::InstallCard(machine::ThePc(), blind);
  v->ApplyMode(0x101);
  EXPECT_EQ(v->readWindow, 1);
  machine::InstallCard(machine::ThePc(), ProfileLike("s3-banked"));
  v->ApplyMode(0x101);
  EXPECT_EQ(v->readWindow, 0);
}

TEST(LinearFrameBufferTest, MappingCoversEveryRowOfATallMode) {
  MachineWithCard("s3");
  VesaPtr v = MakeVesa();
  v->ApplyMode(0x153);  // 320 x 480
  ASSERT_EQ(v->linearFrameBuffer, 1);
  // The limit is widened to 64 bits before 1 is added, since a limit of FFFFFFFFh would wrap to 0.
  // The mode needs 480 * 320 = 153600 bytes, more than one 64 KB segment.
  EXPECT_GE(uint64_t(SegmentLimit(v->selector)) + 1, 480u * 320u);
  EXPECT_EQ(AccessRights(v->selector) & 0x00FF, 0x00F3) << "present, writable data, accessed";
  v->HLine(0, 319, 479, 0x19);
  EXPECT_EQ(VisiblePixels().back(), 0x19);
}

TEST(LinearFrameBufferTest, FailedMappingOrSelectorLeavesTheModeBanked) {
  for (bool failMapping : {true, false}) {
    SCOPED_TRACE(failMapping ? "mapping fails" : "descriptor fails");
    machine::Pc& pc = MachineWithCard("s3");
    VesaPtr v = MakeVesa();
    // Both faults are armed after the screen exists. The descriptor fault hits only the next call,
    // so it has to be left for ApplyMode and not be met during construction.
    if (failMapping)
      pc.faults.failPhysicalMapping = true;
    else
      pc.faults.failNextDescriptorCall = true;  // CreateSelector's allocation
    v->ApplyMode(0x101);
    EXPECT_EQ(v->linearFrameBuffer, 0);
    EXPECT_EQ(v->selector, SelA000);
    // Bit 14 asks the card for the linear buffer, so it must be dropped once the screen falls back
    // to the window at A000h.
    EXPECT_EQ(CurrentMode(), 0x0101) << "entered without bit 14";
    v->HLine(0, 639, 479, 0x66);
    EXPECT_EQ(VisiblePixels().back(), 0x66);
  }
}

TEST(MissingBlocksTest, WithoutConventionalMemoryOnlyMode13hIsEntered) {
  machine::Pc& pc = MachineWithCard("s3");
  // The constructor allocates the blocks, so the fault has to be in place before MakeVesa.
  pc.faults.noConventionalMemory = true;
  VesaPtr v = MakeVesa();
  EXPECT_TRUE(v->modeInfo.IsNil());
  EXPECT_TRUE(v->controllerInfo.IsNil());
  EXPECT_FALSE(v->SetMode(0x101));
  EXPECT_FALSE(v->ModeSupported(0x101));
  v->ApplyMode(0x101);
  EXPECT_EQ(v->modeSet, 0);
  EXPECT_EQ(v->selector, 0);
  v->PutPixel(1, 1, 1);
  // Mode 13h needs no answer from the BIOS, so it works with both block pointers nil. Pixel (1, 1)
  // is then at 1 * 320 + 1 = 321.
  v->ApplyMode(0x13);
  EXPECT_EQ(v->modeSet, 1);
  v->PutPixel(1, 1, 7);
  EXPECT_EQ(VisiblePixels()[321], 7);
}

TEST(PaletteTest, EntriesAreMaskedToSixBitsInTheDacAndTheCopy) {
  MachineWithCard("s3");
  VesaPtr v = MakeVesa();
  v->ApplyMode(0x101);
  // Values are masked and not clamped: 64 is 40h and becomes 0, 255 becomes 63, and 2Ah already
  // fits. Entry 200 starts at byte 200 * 3 = 600.
  v->SetPaletteEntry(200, 64, 255, 0x2A);
  const auto& dac = CardOfMachine().dac().entries();
  EXPECT_EQ(dac[600], 0);
  EXPECT_EQ(dac[601], 63);
  EXPECT_EQ(dac[602], 0x2A);
  uint8_t r, g, b;
  v->GetPaletteEntry(200, r, g, b);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(g, 63);
  EXPECT_EQ(b, 0x2A);
  EXPECT_EQ(0, std::memcmp(v->palette, dac.data(), 768)) << "the copy follows the DAC";
}

TEST(DestroyTest, WithoutAModeTheVideoModeStays) {
  machine::Pc& pc = MachineWithCard("s3");
  Int10(pc, 0x0013);
  // A plain pointer is used because VesaPtr would call Destroy a second time. The selector is
  // copied out first, as it is checked after the object is gone.
  VesaScreen* v = new VesaScreen;
  const uint16_t windowSelector = v->windowSelector;
  // Counted with the screen's two blocks already allocated, hence two fewer after Destroy.
  const size_t blocks = pc.runtime.ConventionalBlockCount();
  v->Destroy();
  delete v;
  EXPECT_EQ(CurrentMode(), 0x13);
  EXPECT_FALSE(SelectorValid(windowSelector));
  EXPECT_EQ(pc.runtime.ConventionalBlockCount(), blocks - 2);
}

TEST(DestroyTest, AfterAModeTextModeReturnsAndEverythingGoesBack) {
  machine::Pc& pc = MachineWithCard("s3");
  // Counted before construction this time, so the same number must return.
  const size_t blocks = pc.runtime.ConventionalBlockCount();
  VesaScreen* v = new VesaScreen;
  v->ApplyMode(0x101);
  // The window routine's selector is 0 until a mode is set, so it is read after ApplyMode and
  // before Destroy.
  const uint16_t windowSelector = v->windowSelector, code = v->windowCodeSelector;
  const uint16_t lfb = v->selector;
  v->Destroy();
  EXPECT_EQ(CurrentMode(), 0x03);
  EXPECT_FALSE(pc.VisibleFrame().graphics);
  EXPECT_FALSE(SelectorValid(windowSelector));
  EXPECT_FALSE(SelectorValid(code));
  EXPECT_TRUE(SelectorValid(lfb)) << "the frame buffer lasts until the program ends";
  EXPECT_EQ(pc.runtime.ConventionalBlockCount(), blocks);
  delete v;  // the language's destructor does nothing more
  EXPECT_EQ(CurrentMode(), 0x03);
}

}  // namespace
}  // namespace glyf::test
