// Allocation failures of the emulated runtime (a refused global block, a huge block whose
// 64 KB pieces are out of line, a failed read or write of its descriptor) met by every
// allocator of the library: memory surfaces and the three fonts' glyph blocks. Each gives
// the reported failure, keeps nothing it took, leaves an object that draws nothing and
// faults nowhere, and a second try without the fault succeeds.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <glyf/fonts/blf_font.h>
#include <glyf/fonts/bmf_font.h>
#include <glyf/fonts/dpf_font.h>
#include "reliability/reliability_support.h"
#include "support/surface_support.h"

namespace glyf::reliability {
namespace {

enum class Fault { Refused, NotContiguous, DescriptorRead, DescriptorWrite };

const char* Name(Fault f) {
  switch (f) {
    case Fault::Refused:
      return "refused";
    case Fault::NotContiguous:
      return "not contiguous";
    case Fault::DescriptorRead:
      return "descriptor read fails";
    default:
      return "descriptor write fails";
  }
}

void Inject(machine::Pc& pc, Fault f) {
  switch (f) {
    case Fault::Refused:
      pc.faults.refuseNextAllocation = true;
      break;
    case Fault::NotContiguous:
      pc.faults.nextHugeNotContiguous = true;
      break;
    case Fault::DescriptorRead:  // AllocLarge reads the block's descriptor, then writes it
      pc.faults.failDescriptorCallAfter = 0;
      break;
    default:
      pc.faults.failDescriptorCallAfter = 1;
      break;
  }
}

void ClearFaults(machine::Pc& pc) {
  pc.faults = machine::Faults{};
}

// One allocator of the library: try makes the allocation (true on success), drawing
// exercises what was made, release gives it back.
struct Allocator {
  const char* name;
  bool huge;  // more than one 64 KB piece
  std::function<bool(test::GuardedSurface&, const TempFolder&)> attempt;
};

// The object under test lives across attempt, draw and release.
std::unique_ptr<Screen> surface;
std::unique_ptr<Font> font;

bool LoadFont(Font* f, const std::string& file) {
  font.reset(f);
  return font->Load(file);
}

const Allocator kAllocators[] = {
    {"surface 640 x 480", true,
     [](test::GuardedSurface&, const TempFolder&) {
       surface = std::make_unique<Screen>();
       return surface->AllocBuffer(640, 480);
     }},
    {"surface 100 x 100", false,
     [](test::GuardedSurface&, const TempFolder&) {
       surface = std::make_unique<Screen>();
       return surface->AllocBuffer(100, 100);
     }},
    {"BLF font, 100000 bytes of glyphs", true,
     [](test::GuardedSurface& g, const TempFolder& folder) {
       return LoadFont(new BlfFont(g.view()),
                       folder.Write("big.blf", FontRecord(true, 6, 5, 100000)));
     }},
    {"BLF font, 200 bytes of glyphs", false,
     [](test::GuardedSurface& g, const TempFolder& folder) {
       return LoadFont(new BlfFont(g.view()),
                       folder.Write("small.blf", FontRecord(true, 6, 5, 200)));
     }},
    {"BMF font, 70000 bytes of glyphs", true,
     [](test::GuardedSurface& g, const TempFolder& folder) {
       return LoadFont(new BmfFont(g.view()),
                       folder.Write("big.bmf", FontRecord(false, 6, 5, 70000)));
     }},
    {"DPF font, 256 cells of 64 x 64", true,
     [](test::GuardedSurface& g, const TempFolder& folder) {
       return LoadFont(new DpfFont(g.view()), folder.Write("big.dpf", DpfFile(64, 64, 0, 0)));
     }},
    {"DPF font, 96 cells of 8 x 8", false,
     [](test::GuardedSurface& g, const TempFolder& folder) {
       return LoadFont(new DpfFont(g.view()), folder.Write("small.dpf", DpfFile(8, 8, 96, 32)));
     }},
};

// Draws with whatever the allocator left; nothing may fault or pass the guards.
void Exercise(test::GuardedSurface& g) {
  if (surface) {
    Screen& s = *surface;
    s.Clear(5);
    s.HLine(-5, 700, 10, 6);
    s.PutPixel(3, 3, 7);
    const Point triangle[] = {{0, 0}, {600, 20}, {30, 470}};
    s.FillPolygon(3, triangle, 8);
    s.FlipHorizontal();
    s.FlipVertical();
    g.view().CopyScreen(s);
  }
  if (font) {
    font->DrawText(0, 0, "AAA");
    font->DrawJustified(1, 1, "A A");
  }
}

void Release() {
  if (surface) surface->Destroy();
  if (font) font->Destroy();
  surface.reset();
  font.reset();
}

TEST(AllocationFaultsTest, EachAllocatorFailsCleanlyAndSucceedsOnTheNextTry) {
  for (const Allocator& a : kAllocators) {
    for (Fault fault :
         {Fault::Refused, Fault::NotContiguous, Fault::DescriptorRead, Fault::DescriptorWrite}) {
      SCOPED_TRACE(std::string(a.name) + ", " + Name(fault));
      machine::Pc& pc = MachineWithCard("s3");
      test::GuardedSurface g(40, 24);
      TempFolder folder;
      const Resources before = Count(pc);

      Inject(pc, fault);
      // One piece needs no contiguity test: that fault waits for a bigger block.
      const bool fails = !(fault == Fault::NotContiguous && !a.huge);
      bool made = true;
      ASSERT_NO_THROW(made = a.attempt(g, folder));
      EXPECT_EQ(made, !fails);
      if (fails) {
        EXPECT_EQ(Count(pc), before) << "a failed allocation keeps nothing";
        if (surface) {
          EXPECT_EQ(surface->selector, 0);
          EXPECT_EQ(surface->kind, None);
          EXPECT_EQ(surface->GetPixel(0, 0), TransparentColour);
        }
        if (font) {
          EXPECT_EQ(font->glyphBlock, 0);
        }
      }
      ASSERT_NO_THROW(Exercise(g));
      EXPECT_TRUE(g.GuardsIntact());
      Release();
      EXPECT_EQ(Count(pc), before);

      ClearFaults(pc);
      ASSERT_TRUE(a.attempt(g, folder)) << "the same allocation without the fault";
      ASSERT_NO_THROW(Exercise(g));
      EXPECT_TRUE(g.GuardsIntact());
      Release();
      EXPECT_EQ(Count(pc), before) << "everything goes back";
    }
  }
}

// A font that had loaded and then meets a refused glyph block for its next file has given
// its old block back; it draws nothing and keeps nothing.
TEST(AllocationFaultsTest, AReloadThatCannotGetItsBlockKeepsNothingOfTheOldFont) {
  machine::Pc& pc = MachineWithCard("s3");
  test::GuardedSurface g(40, 24);
  TempFolder folder;
  const std::string first = folder.Write("a.blf", FontRecord(true, 6, 5, 200));
  const std::string second = folder.Write("b.blf", FontRecord(true, 4, 4, 300));
  const Resources before = Count(pc);
  BlfFont f(g.view());
  ASSERT_TRUE(f.Load(first));
  pc.faults.refuseNextAllocation = true;
  EXPECT_FALSE(f.Load(second));
  EXPECT_EQ(f.glyphBlock, 0);
  EXPECT_EQ(Count(pc), before);
  const Bytes pixels = test::Pixels(g.view(), 0, 0, 39, 23);
  f.DrawText(0, 0, "AAAA");
  EXPECT_EQ(test::Pixels(g.view(), 0, 0, 39, 23), pixels) << "nothing is drawn";
  EXPECT_TRUE(g.GuardsIntact());
  f.Destroy();
  EXPECT_EQ(Count(pc), before);
}

}  // namespace
}  // namespace glyf::reliability
