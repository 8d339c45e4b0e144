// Sprites and image blocks drawn through a map or a remap table: the rows and columns of
// PutSprite and PutImage (screen/transfer_plans.h), each visible run handed to the access.
#include <cstddef>
#include <type_traits>

#include <glyf/colour_maps/engine/map_access.h>
#include <glyf/colour_maps/engine/map_kernels.h>
#include <glyf/colour_maps/map_drawing.h>
#include <glyf/screen/engine/sprite_walk.h>
#include <glyf/screen/sprite.h>
#include <glyf/screen/transfer_plans.h>

namespace glyf {

namespace {

// draw(a, x, y, pixels, n) out of line: the runs that no window pointer reaches are few, and
// inlined they would cost the hot loop its registers.
template <class Draw, class A>
[[gnu::cold, gnu::noinline]] void ThroughAccess(Draw draw, A& a, uint16_t x, uint16_t y,
                                                const uint8_t* pixels, uint32_t n) {
  draw(a, x, y, pixels, n);
}

// The visible columns a sprite's ink spans, counted from the first visible one: up to its
// right extent (the header's; PlanSpriteRows has checked the header is there), at least one.
// A run that reaches further (the extent of a sprite file may be wrong) is drawn all the
// same, through the access. Builds optimised for size take every visible column.
inline uint32_t InkSpan(const SpriteBytes& bytes, const SpriteColumns& visible) {
#if defined(__OPTIMIZE_SIZE__)
  (void)bytes;
  return uint32_t(visible.to - visible.from + 1);
#else
  const int32_t right = int16_t(LoadU16(bytes.data() + 4));
  const int32_t to = right < visible.to ? right : visible.to;
  return to >= visible.from ? uint32_t(to - visible.from + 1) : 1u;
#endif
}

// The runs of a sprite at (x, y) through an access: the row's inked part through two
// pointers (window A's, and the read window's) when it lies in one bank, otherwise each run
// through the access. The windows are asked at the first row with runs and again only past
// the rows of that bank, which step a pitch at a time as in host memory. kOneWindow: window
// A is also the read window, so its pointer does both.
template <bool kOneWindow, class Draw, class A>
[[gnu::noinline]] void RunsThroughAccess(const Screen& s, A& a, int16_t x, int16_t y,
                                         const SpriteBytes& bytes, const SpriteRows& plan,
                                         const SpriteColumns& visible, const Draw draw) {
  const int32_t from0 = visible.from;
  // Only the columns the ink spans are asked of the windows: a row of a small sprite near
  // a bank end then still lies in one bank.
  const uint32_t span = InkSpan(bytes, visible);
  const uint16_t left = uint16_t(x + from0);
  const uint32_t pitch = s.width;
  uint8_t* p = nullptr;  // the row's pointers (to its first visible column)
  const uint8_t* u = nullptr;
  // The addresses of the row's sprite column 0 through them (as integers: the column may lie
  // left of the surface), so that a run's pointer is one addition.
  uintptr_t p0 = 0, u0 = 0;
  // Runs that end by this sprite column go through the pointers; -1 while there are none
  // (every run's columns are at least 0).
  ptrdiff_t reach = -1;
  uint32_t stepping = 0;  // rows after this one in the same bank; with ask, none
  bool ask = true;        // the windows are to be asked at the next row with runs
  WalkVisibleSpriteRuns<false, true>(
      bytes, plan, visible,
      [&](int32_t row) {
        if (!ask) return;
        ask = false;
        const uint32_t at = RowOffset(s, left, uint16_t(y + row));
        if (a.Row(left, uint16_t(y + row), span, p, u)) {
          const uint32_t end = (at & 0xFFFF) + span;  // at most 65536 here
          stepping = pitch ? (kWindowBytes - end) / pitch : 0;
          reach = from0 + ptrdiff_t(span);
          p0 = uintptr_t(p) - uintptr_t(from0);
          u0 = uintptr_t(u) - uintptr_t(from0);
        } else {
          reach = -1;  // the runs may move the windows: ask again at the next row
          stepping = 0;
        }
      },
      [&](int32_t row, ptrdiff_t column, const uint8_t* pixels, uint32_t n) {
        if (column + ptrdiff_t(n) <= reach) [[likely]] {
          uint8_t* to = reinterpret_cast<uint8_t*>(p0 + uintptr_t(column));
          draw.Direct(to,
                      kOneWindow ? to : reinterpret_cast<const uint8_t*>(u0 + uintptr_t(column)),
                      pixels, n);
        } else {
          // The access may move the windows: the row's pointers are asked again next row.
          reach = -1;
          ThroughAccess(draw, a, uint16_t(x + column), uint16_t(y + row), pixels, n);
        }
      },
      [&] {
        if (!ask && reach >= 0 && stepping > 0) {
          --stepping;
          p0 += pitch;
          u0 += pitch;
        } else {
          ask = true;
        }
      });
}

// Calls draw(access, x, y, pixels, n) for every visible part of a sprite's runs, row by
// row, or draw.Direct(to, under, pixels, n) when one pointer writes the row's visible part
// and one reads it (the same one in host memory); the runs are those of PutSprite's walk.
template <class Draw>
void SpriteRunsThrough(Screen& s, int16_t x, int16_t y, LargePtr sprite, Draw&& draw) {
  if (sprite.IsNull()) return;
  const SpriteBytes bytes(sprite);
  SpriteRows plan;
  if (!PlanSpriteRows(s, x, y, bytes, plan)) return;
  const SpriteColumns visible(x, s.maxX);
  WithMapAccess(s, [&](auto& a) {
    a.Open(uint16_t(y + plan.first), uint16_t(y + plan.last - 1));
    if constexpr (std::is_same_v<std::decay_t<decltype(a)>, HostMapAccess>) {
      // Host memory: one pointer to the visible part of the row walked, a pitch further for
      // each row, as PutSprite walks it.
      const int32_t from0 = visible.from;
      uint8_t* p = nullptr;
      const uint8_t* unused = nullptr;
      a.Row(uint16_t(x + from0), uint16_t(y + plan.first), uint32_t(visible.to - from0 + 1), p,
            unused);
      const uint32_t pitch = s.width;
      WalkVisibleSpriteRuns<false, true>(
          bytes, plan, visible, [](int32_t) {},
          [&](int32_t, ptrdiff_t column, const uint8_t* pixels, uint32_t n) {
            uint8_t* at = p + (column - from0);
            draw.Direct(at, at, pixels, n);
          },
          [&] { p += pitch; });
    } else {
#if !defined(__OPTIMIZE_SIZE__)
      // Builds optimised for size keep the one form that reads through its own pointer.
      if (a.OneWindow())
        RunsThroughAccess<true>(s, a, x, y, bytes, plan, visible, draw);
      else
#endif
        RunsThroughAccess<false>(s, a, x, y, bytes, plan, visible, draw);
    }
    a.Finish();
  });
}

// The same for the rows of an image block that land on the surface.
template <class Draw>
void ImageRowsThrough(Screen& s, int16_t x, int16_t y, LargePtr image, Draw&& draw) {
  ImagePlacement plan;
  if (!PlanPutImage(s, x, y, image, plan)) return;
  WithMapAccess(s, [&](auto& a) {
    a.Open(plan.top, plan.bottom);
    for (uint32_t row = plan.firstRow; row <= plan.lastRow; ++row) {
      const uint32_t n = plan.RowPixels(row);
      if (n == 0) break;  // the partial row, with nothing left to draw
      draw(a, plan.left, uint16_t(int32_t(y) + int32_t(row)),
           plan.pixels + size_t(row) * plan.w + plan.skipCols, n);
    }
    a.Finish();
  });
}

// Each drawn pixel a over p becomes map[a][p].
struct Blend {
  const uint8_t* map;
  void Direct(uint8_t* to, const uint8_t* under, const uint8_t* from, uint32_t n) const {
    LookUpPairs(to, under, from, map, n);
  }
  template <class A>
  void operator()(A& a, uint16_t x, uint16_t y, const uint8_t* from, uint32_t n) const {
    const uint8_t* m = map;
    a.Modify(x, y, n, [m, from](uint8_t* to, const uint8_t* under, uint32_t done, uint32_t len) {
      LookUpPairs(to, under, from + done, m, len);
    });
  }
};

// Each drawn pixel a is written as table[a].
struct Recolour {
  const uint8_t* table;
  void Direct(uint8_t* to, const uint8_t*, const uint8_t* from, uint32_t n) const {
    LookUp(to, from, table, n);
  }
  template <class A>
  void operator()(A& a, uint16_t x, uint16_t y, const uint8_t* from, uint32_t n) const {
    const uint8_t* t = table;
    a.Write(x, y, n, [t, from](uint8_t* to, uint32_t done, uint32_t len) {
      LookUp(to, from + done, t, len);
    });
  }
};

}  // namespace

void TransSprite(Screen& s, int16_t x, int16_t y, LargePtr sprite, const ColourMap& map) {
  if (const uint8_t* m = map.Bytes()) SpriteRunsThrough(s, x, y, sprite, Blend{m});
}

void LitSprite(Screen& s, int16_t x, int16_t y, LargePtr sprite, const ColourMap& map,
               uint8_t level) {
  if (const uint8_t* m = map.Bytes())
    SpriteRunsThrough(s, x, y, sprite, Recolour{m + (uint32_t(level) << 8)});
}

void RemapSprite(Screen& s, int16_t x, int16_t y, LargePtr sprite, const RemapTable& table) {
  SpriteRunsThrough(s, x, y, sprite, Recolour{table.map});
}

void TransImage(Screen& s, int16_t x, int16_t y, LargePtr image, const ColourMap& map) {
  if (const uint8_t* m = map.Bytes()) ImageRowsThrough(s, x, y, image, Blend{m});
}

void RemapImage(Screen& s, int16_t x, int16_t y, LargePtr image, const RemapTable& table) {
  ImageRowsThrough(s, x, y, image, Recolour{table.map});
}

}  // namespace glyf
