// The colour-map rows of the peer benchmark: a translucent 64 x 64 sprite and a translucent
// 200 x 200 bar on a 640 x 480 8-bit surface, and building the translucency map from a
// palette, by this library and by Allegro 4 (draw_trans_sprite, rectfill in
// DRAW_MODE_TRANS, create_trans_table). Both sides draw through the same table on the same
// pixels; each side lives in its own file.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "peer.h"

namespace peers {

// The inputs every side works on.
struct MapScene {
  int width = 640, height = 480;
  std::vector<uint8_t> background;  // width x height, row after row
  std::vector<uint8_t> palette;     // 768 bytes of 6-bit values
  int spriteSize = 64;
  std::vector<uint8_t> sprite;  // spriteSize x spriteSize, 0 transparent
  int spriteX = 101, spriteY = 77;
  int barX1 = 217, barY1 = 139, barX2 = 416, barY2 = 338;  // 200 x 200
  uint8_t colour = 0xC3;
  uint8_t weight = 128;  // of the colour drawn, for red, green and blue
};
const MapScene& Scene();

enum class MapOp { TransSprite, TransBar };

// One side: a surface holding the scene's background and a table to draw through.
class MapSide {
 public:
  virtual ~MapSide() = default;
  // Draws through the given 65,536-byte table from now on; false when the side cannot.
  virtual bool Prepare(const std::vector<uint8_t>& table) = 0;
  virtual void Draw(MapOp op) = 0;
  // The surface's pixels, width x height.
  virtual std::vector<uint8_t> Pixels() = 0;
  // Builds the translucency table of the scene's palette and weights (timed on its own).
  virtual void Build() = 0;
  // The table the last Build made.
  virtual std::vector<uint8_t> Built() = 0;
};
std::unique_ptr<MapSide> MakeOurMapSide(OurSurface surface);
std::unique_ptr<MapSide> MakeAllegroMapSide();

// Registers the colour-map rows with the benchmark library.
void RegisterColourMapBenchmarks();

}  // namespace peers
