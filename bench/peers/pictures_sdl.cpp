// The picture rows on SDL and SDL2_image: an INDEX8 surface with the picture's palette,
// SDL_LoadBMP and IMG_Load (PCX, PNG), SDL_SaveBMP and IMG_SavePNG.
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "pictures.h"

namespace peers {
namespace {

// Reads and writes picture files through SDL so that a benchmark can time it. The constructor
// builds one 8-bit surface from the benchmark picture, and Save writes that same surface on each
// call. Load and LoadedPixels both decode through Read; the first frees the result at once, the
// second copies out its palette indices. The file name's ending picks the codec, and its case
// matters.
bool EndsWith(const std::string& s, const char* end) {
  const size_t n = std::strlen(end);
  return s.size() >= n && s.compare(s.size() - n, n, end) == 0;
}

class SdlPictureIo : public PictureIo {
 public:
  SdlPictureIo() {
    // The static's initialiser runs once per process, however many objects are made.
    static bool started = [] {
      IMG_Init(IMG_INIT_PNG);
      return true;
    }();
    (void)started;
    const TestPicture& p = BenchPicture();
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, p.width, p.height, 8, SDL_PIXELFORMAT_INDEX8);
    if (!surface_) return;
    SDL_Color colours[256];
    for (int i = 0; i < 256; ++i)
      colours[i] = SDL_Color{p.palette[i * 3], p.palette[i * 3 + 1], p.palette[i * 3 + 2], 255};
    SDL_SetPaletteColors(surface_->format->palette, colours, 0, 256);
    // Rows go over one at a time because SDL may pad them, so pitch can exceed the width.
    for (int y = 0; y < p.height; ++y)
      std::memcpy(static_cast<uint8_t*>(surface_->pixels) + y * surface_->pitch,
                  p.pixels.data() + size_t(y) * p.width, size_t(p.width));
  }
  ~SdlPictureIo() override {
    if (surface_) SDL_FreeSurface(surface_);
  }

  SDL_Surface* Read(const std::string& file) {
    return EndsWith(file, ".bmp") ? SDL_LoadBMP(file.c_str()) : IMG_Load(file.c_str());
  }
  bool Load(const std::string& file) override {
    SDL_Surface* s = Read(file);
    if (s) SDL_FreeSurface(s);
    return s != nullptr;
  }
  bool Save(const std::string& file) override {
    if (!surface_) return false;
    if (EndsWith(file, ".bmp")) return SDL_SaveBMP(surface_, file.c_str()) == 0;
    if (EndsWith(file, ".png")) return IMG_SavePNG(surface_, file.c_str()) == 0;
    return false;  // SDL2_image saves no PCX
  }
  std::vector<uint8_t> LoadedPixels(const std::string& file) override {
    std::vector<uint8_t> pixels;
    SDL_Surface* s = Read(file);
    if (!s) return pixels;
    // Any other depth leaves the vector empty, which a caller cannot tell from a failed read.
    if (s->format->BitsPerPixel == 8)
      for (int y = 0; y < s->h; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        pixels.insert(pixels.end(), row, row + s->w);
      }
    SDL_FreeSurface(s);
    return pixels;
  }

 private:
  SDL_Surface* surface_ = nullptr;
};

}  // namespace

std::unique_ptr<PictureIo> MakeSdlPictureIo() {
  return std::make_unique<SdlPictureIo>();
}

}  // namespace peers
