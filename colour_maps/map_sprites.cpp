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

// Calls draw(access, x, y, pixels, n) for every visible part of a sprite's runs, row by
// row, or draw.Direct(at, pixels, n) when one pointer reads and writes the row's
// visible part; the runs are those of PutSprite's walk.
template <class Draw>
void SpriteRunsThrough(Screen& s, int16_t x, int16_t y, LargePtr sprite, Draw&& draw) {
  if (sprite.IsNull()) return;
  const SpriteBytes bytes(sprite);
  SpriteRows plan;
  if (!PlanSpriteRows(s, x, y, bytes, plan)) return;
  const SpriteColumns visible(x, s.maxX);
  const int32_t from0 = visible.from;
  const uint32_t visibleCount = uint32_t(visible.to - from0 + 1);
  WithMapAccess(s, [&](auto& a) {
    a.Open(uint16_t(y + plan.first), uint16_t(y + plan.last - 1));
    if constexpr (std::is_same_v<std::decay_t<decltype(a)>, HostMapAccess>) {
      // Host memory: one pointer to the visible part of the row walked, a pitch further for
      // each row, as PutSprite walks it.
      uint8_t* p = nullptr;
      const uint8_t* unused = nullptr;
      a.Row(uint16_t(x + from0), uint16_t(y + plan.first), visibleCount, p, unused);
      const uint32_t pitch = s.width;
      WalkVisibleSpriteRuns(
          bytes, plan, visible, [](int32_t) {},
          [&](int32_t, ptrdiff_t column, const uint8_t* pixels, uint32_t n) {
            uint8_t* at = p + (column - from0);
            draw.Direct(at, pixels, n);
          },
          [&] { p += pitch; });
      return;
    }
    // Elsewhere the row's visible part through one pointer when it lies in one bank and one
    // window reads and writes it; otherwise each run goes through the access.
    uint8_t* p = nullptr;
    WalkVisibleSpriteRuns(
        bytes, plan, visible,
        [&](int32_t row) {
          uint8_t* to = nullptr;
          const uint8_t* under = nullptr;
          const bool whole = a.Row(uint16_t(x + from0), uint16_t(y + row), visibleCount, to, under);
          p = whole && to == under ? to : nullptr;
        },
        [&](int32_t row, ptrdiff_t column, const uint8_t* pixels, uint32_t n) {
          if (p) {
            uint8_t* at = p + (column - from0);
            draw.Direct(at, pixels, n);
          } else {
            draw(a, uint16_t(x + column), uint16_t(y + row), pixels, n);
          }
        });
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
  void Direct(uint8_t* at, const uint8_t* from, uint32_t n) const {
    LookUpPairs(at, at, from, map, n);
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
  void Direct(uint8_t* at, const uint8_t* from, uint32_t n) const { LookUp(at, from, table, n); }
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
