// PutSprite from arbitrary sprite bytes at arbitrary positions, on a small memory surface
// with guard bytes around it and on a banked VesaScreen (no linear frame buffer, 640 x 480)
// beside a memory surface of the same size. The card is s3-banked, or the profile that
// GLYF_CARD names (its linear frame buffer, if any, is not used).
//
// Input: control values, then the sprite's bytes.
//   uint8  flags      bit 0: the sprite sits at the end of its pages (else in a block of
//                     exactly its size); bits 1-2: how positions are read (below)
//   int16  x, y       the position; mode 0 takes them as they are, mode 1 near the small
//                     surface, mode 2 near the 640 x 480 screens, mode 3 as they are
//   uint8  w, h       the small surface: 1 + w % 48 by 1 + h % 40
//   uint16 skip       a second call draws the bytes from offset skip % (size + 2) as a sprite
//
// Findings: a protection fault (a read past the sprite's block or a write past a surface's
// block), an AddressSanitizer report, a changed guard byte, a byte of video memory outside
// the 640 x 480 frame changed, or the banked screen drawing other pixels than the memory
// surface given the same sprite at the same place.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <glyf/machine/vga_card.h>
#include <glyf/screen/sprite.h>
#include <glyf/vesa/vesa_screen.h>
#include "fuzz/reliability_support.h"

namespace glyf::fuzzing {
namespace {

constexpr uint16_t kMode = 0x101;  // 640 x 480, pitch 640
constexpr uint32_t kFrameBytes = 640u * 480u;

struct World {
  machine::Pc* pc = nullptr;
  VesaScreen* video = nullptr;
  GuardedSurface* reference = nullptr;  // 640 x 480 memory surface drawn like the video one
  GuardedSurface* small = nullptr;      // up to 48 x 40
  uint8_t* videoMemory = nullptr;
  uint32_t videoBytes = 0;  // video memory and the 64 KB behind it that no mode shows
  Bytes outsideFrame;       // the pattern video memory holds past the frame
};
World world;

// Seeds: sprites captured by GetSprite from drawings of our own, with a few positions.
std::vector<Bytes> MakeSeeds() {
  std::vector<Bytes> seeds;
  Screen s;
  if (!s.AllocBuffer(64, 48)) return seeds;
  s.Clear(0);
  s.FillCircle(20, 20, 12, 7);
  s.Circle(40, 24, 15, 200);
  s.Line(0, 47, 63, 0, 33);
  for (int i = 0; i < 48; i += 3)
    s.HLine(int16_t(i), int16_t(i + i % 7), int16_t(i), 250);
  struct Rect {
    uint16_t x1, y1, x2, y2;
  };
  const Rect rects[] = {{0, 0, 63, 47}, {8, 8, 31, 31},  {30, 10, 55, 40},
                        {0, 0, 3, 0},   {60, 0, 63, 47}, {5, 40, 50, 47}};
  const int16_t positions[][2] = {{0, 0}, {-5, -3}, {30, 20}, {600, 470}, {-20, 460}, {630, -9}};
  uint8_t mode = 0;
  for (const Rect& r : rects) {
    const int32_t size = s.SpriteSize(r.x1, r.y1, r.x2, r.y2);
    uint16_t block = 0;
    AllocLarge(block, size);
    if (block == 0) continue;
    s.GetSprite(r.x1, r.y1, r.x2, r.y2, LargePtr{0, block});
    const uint8_t* p = ReadBytes(block, 0, uint32_t(size));
    Bytes sprite(p, p + size);
    FreeLarge(block);
    for (const auto& pos : positions) {
      SeedBuilder seed;
      const uint8_t positionMode = uint8_t(pos[0] >= 100 || pos[1] >= 100 ? 3 : mode % 3);
      seed.Put(uint8_t((mode & 1) | positionMode << 1));
      seed.Put(pos[0]).Put(pos[1]);
      seed.Put(uint8_t(20 + mode)).Put(uint8_t(15 + mode));
      seed.Put(uint16_t(mode * 5));
      seed.Append(sprite);
      seeds.push_back(seed.bytes);
      ++mode;
    }
  }
  s.Destroy();
  return seeds;
}

int16_t Near(int16_t raw, int32_t low, int32_t span) {
  return int16_t(low + int32_t(uint16_t(raw) % uint32_t(span)));
}

void CheckVideo() {
  const World& w = world;
  const uint8_t* frame = w.videoMemory;
  const uint8_t* reference = w.reference->Pixels();
  for (uint32_t y = 0; y < 480; ++y) {
    const uint8_t* video = frame + y * 640;
    const uint8_t* memory = reference + y * w.reference->pitch();
    if (std::memcmp(video, memory, 640) == 0) continue;
    uint32_t x = 0;
    while (video[x] == memory[x])
      ++x;
    std::fprintf(stderr, "pixel (%u, %u): banked %u, memory surface %u\n", x, y, video[x],
                 memory[x]);
    Finding("the banked PutSprite drew other pixels than the memory surface's");
  }
  if (std::memcmp(frame + kFrameBytes, w.outsideFrame.data(), w.outsideFrame.size()) != 0)
    Finding("the banked PutSprite wrote video memory outside the frame");
  if (!w.reference->Intact()) Finding("PutSprite wrote outside the 640 x 480 surface");
}

}  // namespace
}  // namespace glyf::fuzzing

using namespace glyf;
using namespace glyf::fuzzing;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* profile = std::getenv("GLYF_CARD");
  world.pc = &StartMachine(profile && *profile ? profile : "s3-banked");
  WriteSeeds(MakeSeeds);
  DisableLinearBuffer = true;
  world.video = new VesaScreen();
  if (!world.video->SetMode(kMode) || world.video->linearFrameBuffer)
    Finding("mode 101h could not be entered banked");
  machine::VgaCard* card = machine::CardOf(*world.pc);
  world.videoMemory = card->memory();
  world.videoBytes = card->memorySize() + 0x10000;
  world.outsideFrame.resize(world.videoBytes - kFrameBytes);
  for (size_t i = 0; i < world.outsideFrame.size(); ++i)
    world.outsideFrame[i] = uint8_t(0x5A ^ (i * 13));
  std::memset(world.videoMemory, 0, kFrameBytes);
  std::memcpy(world.videoMemory + kFrameBytes, world.outsideFrame.data(),
              world.outsideFrame.size());
  world.reference = new GuardedSurface(640, 480);
  world.reference->view().Clear(0);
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
  const uint16_t skip = c.Take<uint16_t>();
  const size_t n = c.restSize();
  if (n > 0xFFFF) return 0;  // a sprite stays below 64 KB

  DataBlock sprite(c.rest(), n, flags & 1);
  const LargePtr second = sprite.At(uint32_t(skip % (n + 2)));
  const int positionMode = (flags >> 1) & 3;

  {
    int16_t sx = x, sy = y;
    if (positionMode == 1) {
      sx = Near(x, -70, w + 140);
      sy = Near(y, -70, h + 140);
    }
    GuardedSurface& small = *world.small;
    small.Reset(w, h);
    small.view().PutSprite(sx, sy, sprite.At());
    small.view().PutSprite(sx, sy, second);
    if (!small.Intact()) Finding("PutSprite wrote outside the small surface");
  }

  int16_t bx = x, by = y;
  if (positionMode == 2) {
    bx = Near(x, -700, 2040);
    by = Near(y, -560, 1600);
  }
  // Each input starts with window A at bank 0, as after the mode set, so that a finding
  // replays alone: the screen's own PutPixel moves the window there (rewriting the pixel
  // it holds), never a call behind the screen's back.
  VesaScreen& video = *world.video;
  video.PutPixel(0, 0, world.videoMemory[0]);
  for (LargePtr p : {sprite.At(), second}) {
    world.reference->view().PutSprite(bx, by, p);
    video.PutSprite(bx, by, p);
  }
  CheckVideo();
  return 0;
}
