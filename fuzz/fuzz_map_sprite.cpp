// Sprites and image blocks drawn through a colour map (TransSprite, LitSprite, RemapSprite,
// TransImage) from arbitrary bytes at arbitrary positions: on a small memory surface with
// guard bytes around it, and on a banked VesaScreen (640 x 480) beside a memory surface of
// the same size given the same calls. The card is vbe12-split (window A written, window B
// read), or the profile that GLYF_CARD names (its linear frame buffer, if any, not used).
//
// Input: control values, then the sprite's (or image's) bytes.
//   uint8  flags   bit 0: the bytes sit at the end of their pages (else in a block of
//                  exactly their size); bits 1-2: the operation (TransSprite, LitSprite,
//                  RemapSprite, TransImage); bit 3: positions near the screens
//   int16  x, y    the position
//   uint8  w, h    the small surface: 1 + w % 48 by 1 + h % 40
//   uint8  level   the level of LitSprite
//
// Findings: a protection fault (a read past the bytes' block or a write past a surface's
// block), an AddressSanitizer report, a changed guard byte, a byte of video memory outside
// the frame changed, or the banked screen drawing other pixels than the memory surface.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <glyf/colour_maps/map_drawing.h>
#include <glyf/machine/vga_card.h>
#include <glyf/vesa/vesa_screen.h>
#include "fuzz/reliability_support.h"

namespace glyf::fuzzing {
namespace {

constexpr uint16_t kMode = 0x101;
constexpr uint32_t kFrameBytes = 640u * 480u;

struct World {
  VesaScreen* video = nullptr;
  GuardedSurface* reference = nullptr;
  GuardedSurface* small = nullptr;
  ColourMap* map = nullptr;
  RemapTable table;
  uint8_t* videoMemory = nullptr;
  Bytes outsideFrame;
};
World world;

// Seeds: a sprite and an image block of our own drawing, each operation, a few positions.
std::vector<Bytes> MakeSeeds() {
  std::vector<Bytes> seeds;
  Screen s;
  if (!s.AllocBuffer(40, 30)) return seeds;
  s.FillCircle(15, 15, 10, 7);
  s.Line(0, 29, 39, 0, 200);
  const int32_t size = s.SpriteSize(0, 0, 39, 29);
  uint16_t block = 0;
  AllocLarge(block, size);
  if (block == 0) return seeds;
  s.GetSprite(0, 0, 39, 29, LargePtr{0, block});
  const uint8_t* p = ReadBytes(block, 0, uint32_t(size));
  const Bytes sprite(p, p + size);
  FreeLarge(block);
  Bytes image = {20, 0, 10, 0};
  for (int i = 0; i < 200; ++i)
    image.push_back(uint8_t(i * 7));
  s.Destroy();
  const int16_t positions[][2] = {{0, 0}, {-5, -3}, {30, 20}, {610, 460}, {-20, 470}};
  for (uint8_t op = 0; op < 4; ++op)
    for (const auto& pos : positions) {
      SeedBuilder seed;
      seed.Put(uint8_t(op << 1 | (pos[0] > 100 ? 8 : 0)));
      seed.Put(pos[0]).Put(pos[1]).Put(uint8_t(30)).Put(uint8_t(20)).Put(uint8_t(op * 60));
      seed.Append(op == 3 ? image : sprite);
      seeds.push_back(seed.bytes);
    }
  return seeds;
}

void Draw(Screen& s, uint8_t op, int16_t x, int16_t y, LargePtr bytes, uint8_t level) {
  switch (op) {
    case 0:
      return TransSprite(s, x, y, bytes, *world.map);
    case 1:
      return LitSprite(s, x, y, bytes, *world.map, level);
    case 2:
      return RemapSprite(s, x, y, bytes, world.table);
    default:
      return TransImage(s, x, y, bytes, *world.map);
  }
}

void CheckVideo() {
  const uint8_t* reference = world.reference->Pixels();
  for (uint32_t y = 0; y < 480; ++y)
    if (std::memcmp(world.videoMemory + y * 640, reference + y * world.reference->pitch(), 640))
      Finding("the banked screen drew other pixels than the memory surface");
  if (std::memcmp(world.videoMemory + kFrameBytes, world.outsideFrame.data(),
                  world.outsideFrame.size()) != 0)
    Finding("the banked screen wrote video memory outside the frame");
  if (!world.reference->Intact()) Finding("a map drawing wrote outside the 640 x 480 surface");
}

}  // namespace
}  // namespace glyf::fuzzing

using namespace glyf;
using namespace glyf::fuzzing;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* profile = std::getenv("GLYF_CARD");
  machine::Pc& pc = StartMachine(profile && *profile ? profile : "vbe12-split");
  WriteSeeds(MakeSeeds);
  world.map = new ColourMap();
  uint8_t* m = world.map->Bytes();
  for (uint32_t i = 0; i < ColourMap::kSize; ++i)
    m[i] = uint8_t((i * 2654435761u) >> 24);
  for (int i = 0; i < 256; ++i)
    world.table.map[i] = uint8_t(255 - i);
  DisableLinearBuffer = true;
  world.video = new VesaScreen();
  if (!world.video->SetMode(kMode) || world.video->linearFrameBuffer)
    Finding("mode 101h could not be entered banked");
  machine::VgaCard* card = machine::CardOf(pc);
  world.videoMemory = card->memory();
  world.outsideFrame.resize(card->memorySize() + 0x10000 - kFrameBytes);
  for (size_t i = 0; i < world.outsideFrame.size(); ++i)
    world.outsideFrame[i] = uint8_t(0x5A ^ (i * 13));
  // The same busy frame on both screens, so that every pixel drawn reads a pixel under it.
  world.reference = new GuardedSurface(640, 480);
  for (uint32_t i = 0; i < kFrameBytes; ++i)
    world.videoMemory[i] = uint8_t(i * 31 / 7);
  for (uint32_t y = 0; y < 480; ++y)
    std::memcpy(WriteBytes(world.reference->view().selector,
                           world.reference->view().PixelOffset(0, uint16_t(y)), 640),
                world.videoMemory + y * 640, 640);
  std::memcpy(world.videoMemory + kFrameBytes, world.outsideFrame.data(),
              world.outsideFrame.size());
  world.small = new GuardedSurface(48, 40);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Controls c(data, size);
  const uint8_t flags = c.Take<uint8_t>();
  int16_t x = c.Take<int16_t>();
  int16_t y = c.Take<int16_t>();
  const uint16_t w = uint16_t(1 + c.Take<uint8_t>() % 48);
  const uint16_t h = uint16_t(1 + c.Take<uint8_t>() % 40);
  const uint8_t level = c.Take<uint8_t>();
  const size_t n = c.restSize();
  if (n > 0xFFFF) return 0;  // a sprite stays below 64 KB
  DataBlock bytes(c.rest(), n, flags & 1);
  const uint8_t op = (flags >> 1) & 3;

  GuardedSurface& small = *world.small;
  small.Reset(w, h);
  Draw(small.view(), op, x, y, bytes.At(), level);
  if (!small.Intact()) Finding("a map drawing wrote outside the small surface");

  if (flags & 8) {
    x = int16_t(-700 + int32_t(uint16_t(x) % 2040u));
    y = int16_t(-560 + int32_t(uint16_t(y) % 1600u));
  }
  // Each input starts with both windows at bank 0, as after the mode set, so that a
  // finding replays alone.
  VesaScreen& video = *world.video;
  video.PutPixel(0, 0, video.GetPixel(0, 0));
  Draw(world.reference->view(), op, x, y, bytes.At(), level);
  Draw(video, op, x, y, bytes.At(), level);
  CheckVideo();
  return 0;
}
