// The colour-map rows on this library: a memory surface, or a VesaScreen in mode 101h
// drawing through the bank window or the linear frame buffer, each on a fresh emulated PC;
// TransSprite and TransBar through a ColourMap holding the shared table, BuildTransMap for
// the build row.
#include <cstring>
#include <stdexcept>

#include <glyf/colour_maps/build_maps.h>
#include <glyf/colour_maps/map_drawing.h>
#include <glyf/machine/pc.h>
#include <glyf/platform/runtime.h>
#include <glyf/screen/startup.h>
#include <glyf/vesa/vesa_screen.h>
#include "colour_maps.h"

namespace peers {
namespace {

// Draws the translucent sprite and bar with this library and builds its translucency map, on the
// surface kind chosen at construction. The constructor resets the emulated PC and starts the
// library before anything is allocated, so Build can run at once; Prepare then loads the shared
// table, makes the screen, paints the background and converts the sprite, and must succeed before
// Draw or Pixels. A machine fault surfaces as a C++ exception carrying the machine's message.
[[noreturn]] void ThrowFault(const std::string& message) {
  throw std::runtime_error(message);
}

// The sprite format of the library from pixels (0 transparent), by GetSprite on a surface.
uint16_t SpriteBlock(const MapScene& s) {
  glyf::Screen source;
  if (!source.AllocBuffer(uint16_t(s.spriteSize), uint16_t(s.spriteSize))) return 0;
  std::memcpy(glyf::WriteBytes(source.selector, 0, uint32_t(s.sprite.size())), s.sprite.data(),
              s.sprite.size());
  // Corners are inclusive, so a 64-pixel sprite ends at 63.
  const uint16_t last = uint16_t(s.spriteSize - 1);
  const int32_t size = source.SpriteSize(0, 0, last, last);
  uint16_t block = 0;
  glyf::AllocLarge(block, size);
  // A block still 0 means the allocation failed; it is returned as such after the temporary
  // surface is released. Otherwise the caller owns the block and must free it.
  if (block) source.GetSprite(0, 0, last, last, glyf::LargePtr{0, block});
  source.Destroy();
  return block;
}

class OurMapSide : public MapSide {
 public:
  explicit OurMapSide(OurSurface surface) : surface_(surface) {
    machine::Settings settings;
    settings.display = "none";
    machine::Reset(settings);
    machine::SetFaultHandler(ThrowFault);
    glyf::LibraryStartup();
    map_ = std::make_unique<glyf::ColourMap>();
    built_ = std::make_unique<glyf::ColourMap>();
  }
  ~OurMapSide() override {
    glyf::FreeLarge(sprite_);
    map_.reset();
    built_.reset();
    if (screen_) screen_->Destroy();
  }

  bool Prepare(const std::vector<uint8_t>& table) override {
    const MapScene& s = Scene();
    if (!map_->Valid()) return false;
    std::memcpy(map_->Bytes(), table.data(), glyf::ColourMap::kSize);
    if (surface_ == OurSurface::Memory) {
      screen_ = std::make_unique<glyf::Screen>();
      if (!screen_->AllocBuffer(uint16_t(s.width), uint16_t(s.height))) return false;
    } else {
      auto video = std::make_unique<glyf::VesaScreen>();
      // The switch is a global that has to be set before SetMode; it is put back right after, so
      // that later mode sets are not affected.
      glyf::DisableLinearBuffer = surface_ == OurSurface::Banked;
      const bool entered = video->SetMode(0x101);
      glyf::DisableLinearBuffer = false;
      const bool linear = video->linearFrameBuffer != 0;
      // Stored before the check, so that the destructor also destroys a screen that came up in the
      // wrong mode. The check fails the side rather than let a banked row run through the linear
      // buffer, or the reverse.
      screen_ = std::move(video);
      if (!entered || linear != (surface_ == OurSurface::Linear)) return false;
    }
    // The background, one row at a time, through the screen's own image transfer.
    std::vector<uint8_t> row(4 + size_t(s.width));
    // A 4-byte header, low bytes first, precedes the pixels: width 640 = 0x0280 gives 0x80, 0x02,
    // and height 1 gives 1, 0. One block of 644 bytes is refilled for every row.
    row[0] = uint8_t(s.width), row[1] = uint8_t(s.width >> 8), row[2] = 1;
    uint16_t block = 0;
    glyf::AllocLarge(block, int32_t(row.size()));
    for (int y = 0; y < s.height; ++y) {
      std::memcpy(row.data() + 4, s.background.data() + size_t(y) * s.width, size_t(s.width));
      std::memcpy(glyf::WriteBytes(block, 0, uint32_t(row.size())), row.data(), row.size());
      screen_->PutImage(0, int16_t(y), glyf::LargePtr{0, block});
    }
    glyf::FreeLarge(block);
    sprite_ = SpriteBlock(s);
    return sprite_ != 0;
  }

  void Draw(MapOp op) override {
    const MapScene& s = Scene();
    if (op == MapOp::TransSprite)
      glyf::TransSprite(*screen_, int16_t(s.spriteX), int16_t(s.spriteY),
                        glyf::LargePtr{0, sprite_}, *map_);
    else
      glyf::TransBar(*screen_, int16_t(s.barX1), int16_t(s.barY1), int16_t(s.barX2),
                     int16_t(s.barY2), s.colour, *map_);
  }

  std::vector<uint8_t> Pixels() override {
    // Reading through GetPixel lets one loop serve all three surfaces.
    const MapScene& s = Scene();
    std::vector<uint8_t> out;
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x)
        out.push_back(uint8_t(screen_->GetPixel(int16_t(x), int16_t(y))));
    return out;
  }

  void Build() override {
    const MapScene& s = Scene();
    glyf::BuildTransMap(*built_, s.palette.data(), glyf::Rgb{s.weight, s.weight, s.weight});
  }

  std::vector<uint8_t> Built() override {
    const uint8_t* m = built_->Bytes();
    return std::vector<uint8_t>(m, m + glyf::ColourMap::kSize);
  }

 private:
  OurSurface surface_;
  std::unique_ptr<glyf::Screen> screen_;
  // Draw reads map_ and Build writes built_, so building never alters the table drawn through.
  std::unique_ptr<glyf::ColourMap> map_, built_;
  uint16_t sprite_ = 0;
};

}  // namespace

std::unique_ptr<MapSide> MakeOurMapSide(OurSurface surface) {
  return std::make_unique<OurMapSide>(surface);
}

}  // namespace peers
