/*
 * Holds one table of VBE mode geometries and a list of card profiles built from it on first use.
 * Profiles carry mode numbers only, so a caller checks Lists for what a card offers and
 * FindVbeMode for the mode's shape. Both lookups by key return pointers into static storage, or
 * nullptr when nothing matches.
 */
#include <glyf/machine/card_profiles.h>

#include <algorithm>

namespace machine {

namespace {

// Every mode the 2 MB card lists, in the order of its mode list.
constexpr VbeModeGeometry kModes[] = {
    {0x100, 640, 400, 640, 8, kPackedPixelModel},
    {0x101, 640, 480, 640, 8, kPackedPixelModel},
    {0x102, 800, 600, 100, 4, kPlanarModel},
    {0x103, 800, 600, 800, 8, kPackedPixelModel},
    {0x104, 1024, 768, 128, 4, kPlanarModel},
    {0x105, 1024, 768, 1024, 8, kPackedPixelModel},
    {0x106, 1280, 1024, 160, 4, kPlanarModel},
    {0x107, 1280, 1024, 1280, 8, kPackedPixelModel},
    {0x10D, 320, 200, 640, 15, kDirectColourModel},
    {0x10E, 320, 200, 640, 16, kDirectColourModel},
    {0x10F, 320, 200, 1280, 32, kDirectColourModel},
    {0x110, 640, 480, 1280, 15, kDirectColourModel},
    {0x111, 640, 480, 1280, 16, kDirectColourModel},
    {0x112, 640, 480, 2560, 32, kDirectColourModel},
    {0x113, 800, 600, 1600, 15, kDirectColourModel},
    {0x114, 800, 600, 1600, 16, kDirectColourModel},
    {0x115, 800, 600, 3200, 32, kDirectColourModel},
    {0x116, 1024, 768, 2048, 15, kDirectColourModel},
    {0x117, 1024, 768, 2048, 16, kDirectColourModel},
    {0x150, 320, 200, 320, 8, kPackedPixelModel},
    {0x151, 320, 240, 320, 8, kPackedPixelModel},
    {0x152, 320, 400, 320, 8, kPackedPixelModel},
    {0x153, 320, 480, 320, 8, kPackedPixelModel},
    {0x160, 320, 240, 640, 15, kDirectColourModel},
    {0x161, 320, 400, 640, 15, kDirectColourModel},
    {0x162, 320, 480, 640, 15, kDirectColourModel},
    {0x165, 640, 400, 1280, 15, kDirectColourModel},
    {0x170, 320, 240, 640, 16, kDirectColourModel},
    {0x171, 320, 400, 640, 16, kDirectColourModel},
    {0x172, 320, 480, 640, 16, kDirectColourModel},
    {0x175, 640, 400, 1280, 16, kDirectColourModel},
    {0x190, 320, 240, 1280, 32, kDirectColourModel},
    {0x191, 320, 400, 1280, 32, kDirectColourModel},
    {0x192, 320, 480, 1280, 32, kDirectColourModel},
    {0x207, 1152, 864, 1152, 8, kPackedPixelModel},
    {0x209, 1152, 864, 2304, 15, kDirectColourModel},
    {0x20A, 1152, 864, 2304, 16, kDirectColourModel},
    {0x213, 640, 400, 2560, 32, kDirectColourModel},
    {0x222, 848, 480, 848, 8, kPackedPixelModel},
    {0x223, 848, 480, 1696, 15, kDirectColourModel},
    {0x224, 848, 480, 1696, 16, kDirectColourModel},
    {0x225, 848, 480, 3392, 32, kDirectColourModel},
};

std::vector<uint16_t> AllModeNumbers() {
  std::vector<uint16_t> numbers;
  for (const VbeModeGeometry& m : kModes)
    numbers.push_back(m.number);
  return numbers;
}

// The 256-colour modes of the smaller BIOSes. (A function, not a global: the first machine
// may be made during static initialisation, before globals of this file are.)
std::vector<uint16_t> PalettedModes() {
  return {0x100, 0x101, 0x103, 0x105, 0x107};
}

// Builds the profiles in the order CardProfileNames prints them. Fields not set here keep the
// defaults of CardProfile, so a changed default reaches several cards at once.
std::vector<CardProfile> MakeProfiles() {
  std::vector<CardProfile> profiles;

  CardProfile s3;
  s3.name = "s3";
  s3.physBase = 0xC0000000;
  s3.winFuncSegment = 0xF000;
  s3.winFuncOffset = 0x1320;
  s3.oemString = "Glyf SVGA 2 MB, VBE 2.0";
  s3.oemVendor = "Glyf emulated PC makers";
  s3.oemProduct = "Glyf 256-colour SVGA card";
  s3.oemRevision = "revision 1.00";
  s3.oemSoftwareRev = 0x0200;
  // With the default offsets the list has 2F01h - 2EABh = 86 bytes before the OEM string. The
  // table's 42 modes as 16-bit words plus VBE's FFFFh terminator fill exactly that, so another
  // mode in kModes needs the string moved.
  s3.modes = AllModeNumbers();
  profiles.push_back(s3);

  // A copy of s3, so whatever is set on s3 above carries over; only the name and the missing
  // linear frame buffer differ.
  CardProfile banked = s3;
  banked.name = "s3-banked";
  banked.physBase = 0;
  profiles.push_back(banked);

  CardProfile split;
  split.name = "vbe12-split";
  split.version = 0x0102;
  split.memoryBytes = 1u << 20;
  // VBE window positions count in granularity units: video offset 20000h is position 32 here, but
  // 2 with the default 64 KB.
  split.granularityKb = 4;
  split.winAAttributes = 0x05;  // exists, writable
  split.winBAttributes = 0x03;  // exists, readable
  split.winBSegment = 0xA000;
  split.winFuncSegment = 0xC000;
  split.winFuncOffset = 0x1A40;
  split.oemString = "Glyf split-window VBE 1.2 card";
  // Mode 0x107 is left out because 1280 x 1024 needs 1,310,720 bytes, more than this card's 1 MB;
  // 0x105 needs 786,432 and fits.
  split.modes = {0x100, 0x101, 0x103, 0x105};
  split.modeListOffset = 0x1000;
  split.oemStringOffset = 0x1100;
  profiles.push_back(split);

  CardProfile universal;
  universal.name = "universal";
  universal.physBase = 0xE0000000;
  universal.winFuncSegment = 0xC000;
  universal.winFuncOffset = 0x0F00;
  universal.oemString = "Glyf UniVerSal display adapter";
  universal.oemVendor = "Glyf emulated PC makers";
  universal.oemProduct = "Glyf any-card VBE driver";
  universal.oemRevision = "revision 2.10";
  universal.oemSoftwareRev = 0x0210;
  universal.modes = PalettedModes();
  universal.modeListOffset = 0x1000;
  universal.oemStringOffset = 0x1100;
  profiles.push_back(universal);

  // The window routine's segment and offset both stay 0, so HasWindowRoutine is false, and
  // physBase stays 0 for no linear frame buffer. Window position steps are 16 KB, so offset 20000h
  // is position 8.
  CardProfile nofunc;
  nofunc.name = "nofunc";
  nofunc.granularityKb = 16;
  nofunc.oemString = "Glyf VBE 2.0 card without window code";
  nofunc.oemVendor = "Glyf emulated PC makers";
  nofunc.oemProduct = "Glyf plain banked card";
  nofunc.oemRevision = "revision 1.00";
  nofunc.oemSoftwareRev = 0x0100;
  nofunc.modes = PalettedModes();
  nofunc.modeListOffset = 0x1000;
  nofunc.oemStringOffset = 0x1100;
  profiles.push_back(nofunc);

  // The mode list stays empty, so Lists is false for every number.
  CardProfile vga;
  vga.name = "vga";
  vga.vbe = false;
  vga.version = 0;
  vga.memoryBytes = 256u << 10;
  vga.oemString = "";
  profiles.push_back(vga);

  return profiles;
}

// Built at the first call, which makes it usable during static initialisation too. The vector is
// const and never grows afterwards, so pointers to its elements stay valid.
const std::vector<CardProfile>& Profiles() {
  static const std::vector<CardProfile> profiles = MakeProfiles();
  return profiles;
}

}  // namespace

const VbeModeGeometry* FindVbeMode(uint16_t number) {
  // Drops VBE's request flags, bit 14 (linear frame buffer) and bit 15 (keep video memory), so
  // 0x4101 finds mode 0x101.
  number &= 0x3FFF;
  // Searches the whole table whatever the card: 0x112 is found here although vbe12-split does not
  // list it.
  for (const VbeModeGeometry& m : kModes)
    if (m.number == number) return &m;
  return nullptr;
}

bool CardProfile::Lists(uint16_t mode) const {
  return std::find(modes.begin(), modes.end(), uint16_t(mode & 0x3FFF)) != modes.end();
}

// The match is exact and case-sensitive.
const CardProfile* FindCardProfile(const std::string& name) {
  for (const CardProfile& p : Profiles())
    if (p.name == name) return &p;
  return nullptr;
}

std::string CardProfileNames() {
  std::string names;
  for (const CardProfile& p : Profiles()) {
    // The separator goes before each name but the first, so none trails at the end.
    if (!names.empty()) names += ", ";
    names += p.name;
  }
  return names;
}

}  // namespace machine
