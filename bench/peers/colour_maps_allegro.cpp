// The colour-map rows on Allegro 4: an 8-bit memory bitmap, the shared table as its global
// colour map, draw_trans_sprite and rectfill in DRAW_MODE_TRANS; create_trans_table for the
// build row. Allegro's headers stay in this file.
#define ALLEGRO_NO_MAGIC_MAIN
#include <allegro.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "colour_maps.h"
#include "page_buffer.h"

namespace peers {
namespace {

// Draws the translucent sprite and bar with Allegro 4 and runs its table builder.
// MakeAllegroMapSide starts the library and fills the palette, so Build works without Prepare,
// whereas Draw and Pixels need a Prepare that succeeded. Drawing goes through Allegro's global
// colour map, so the side prepared last decides the table, and destroying a side clears it.
bool Started() {
  static const bool ok = [] {
    if (install_allegro(SYSTEM_NONE, &errno, std::atexit) != 0) return false;
    set_color_depth(8);
    return true;
  }();
  return ok;
}

class AllegroMapSide : public MapSide {
 public:
  ~AllegroMapSide() override {
    if (sprite_) destroy_bitmap(sprite_);
    if (dest_) destroy_bitmap(dest_);
    // The map pointer and the drawing mode are global to Allegro; left alone, the pointer would
    // dangle into this object's table_.
    color_map = nullptr;
    solid_mode();
  }

  bool Prepare(const std::vector<uint8_t>& table) override {
    if (!Started()) return false;
    const MapScene& s = Scene();
    dest_ = create_bitmap_ex(8, s.width, s.height);
    sprite_ = create_bitmap_ex(8, s.spriteSize, s.spriteSize);
    if (!dest_ || !sprite_) return false;
    // Rows in page-aligned memory of ours, as the other rows place them.
    memory_ = PageBuffer(size_t(s.width) * s.height, 0);
    for (int y = 0; y < s.height; ++y) {
      // Redirects the row into memory_, which as a member is released only after the destructor's
      // body has destroyed the bitmap.
      dest_->line[y] = memory_.data() + size_t(y) * s.width;
      std::memcpy(dest_->line[y], s.background.data() + size_t(y) * s.width, size_t(s.width));
    }
    for (int y = 0; y < s.spriteSize; ++y)
      std::memcpy(sprite_->line[y], s.sprite.data() + size_t(y) * s.spriteSize,
                  size_t(s.spriteSize));
    // Both tables are 256 rows of 256 bytes, the drawn colour choosing the row: colour 2 over 5 is
    // byte 2 * 256 + 5 = 517.
    std::memcpy(table_.data, table.data(), sizeof table_.data);
    color_map = &table_;
    return true;
  }

  void Draw(MapOp op) override {
    const MapScene& s = Scene();
    if (op == MapOp::TransSprite) {
      draw_trans_sprite(dest_, sprite_, s.spriteX, s.spriteY);
    } else {
      drawing_mode(DRAW_MODE_TRANS, nullptr, 0, 0);
      rectfill(dest_, s.barX1, s.barY1, s.barX2, s.barY2, s.colour);
      solid_mode();
    }
  }

  std::vector<uint8_t> Pixels() override {
    const MapScene& s = Scene();
    std::vector<uint8_t> out;
    for (int y = 0; y < s.height; ++y)
      out.insert(out.end(), dest_->line[y], dest_->line[y] + s.width);
    return out;
  }

  void Build() override {
    const MapScene& s = Scene();
    create_trans_table(&built_, palette_, s.weight, s.weight, s.weight, nullptr);
  }

  std::vector<uint8_t> Built() override {
    return std::vector<uint8_t>(&built_.data[0][0], &built_.data[0][0] + sizeof built_.data);
  }

  void UsePalette() {
    const MapScene& s = Scene();
    for (int i = 0; i < 256; ++i)
      palette_[i] = RGB{s.palette[3 * i], s.palette[3 * i + 1], s.palette[3 * i + 2], 0};
  }

 private:
  BITMAP* dest_ = nullptr;
  BITMAP* sprite_ = nullptr;
  PageBuffer memory_;
  COLOR_MAP table_;
  // Kept apart from table_, so that Build leaves the table used for drawing alone.
  COLOR_MAP built_;
  PALETTE palette_;
};

}  // namespace

std::unique_ptr<MapSide> MakeAllegroMapSide() {
  if (!Started()) return nullptr;
  auto side = std::make_unique<AllegroMapSide>();
  side->UsePalette();
  return side;
}

}  // namespace peers
