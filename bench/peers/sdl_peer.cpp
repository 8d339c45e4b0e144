// The workloads on SDL2 surfaces of 8 bits per pixel (INDEX8), all sharing one palette so
// that blits are plain copies. SDL has no line, polygon or geometry calls on surfaces of its
// own: lines and polygons go through its software renderer drawing into the surface (lines
// with its native line method, polygons as a fan of triangles); circles have no SDL
// operation, and those cells stay empty. Text is drawn as a program draws it with SDL: one
// pre-rendered, colour-keyed and run-length encoded surface per glyph, blitted per
// character. Every surface's pixels lie in page-aligned memory (page_buffer.h).
#include <SDL.h>

#include <cstring>

#include <vector>

#include "page_buffer.h"
#include "peer.h"

namespace peers {
namespace {

// Every entry distinct, so the renderer's nearest-colour lookup finds the index itself.
SDL_Color PaletteEntry(int i) {
  return SDL_Color{uint8_t(i), uint8_t(255 - i), uint8_t((i * 7) & 255), 255};
}

SDL_Palette* SharedPalette() {
  static SDL_Palette* palette = [] {
    SDL_Palette* p = SDL_AllocPalette(256);
    SDL_Color colours[256];
    for (int i = 0; i < 256; ++i)
      colours[i] = PaletteEntry(i);
    SDL_SetPaletteColors(p, colours, 0, 256);
    return p;
  }();
  return palette;
}

// A surface whose rows lie in memory, which must outlive it.
SDL_Surface* SurfaceOf(int w, int h, PageBuffer& memory) {
  memory = PageBuffer(size_t(w) * h, 0);
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormatFrom(memory.data(), w, h, 8, w, SDL_PIXELFORMAT_INDEX8);
  if (s) SDL_SetSurfacePalette(s, SharedPalette());
  return s;
}

class SdlJob : public Job {
 public:
  explicit SdlJob(const Workload& w) : w_(w) {}
  ~SdlJob() override {
    for (SDL_Surface* g : glyphs_)
      if (g) SDL_FreeSurface(g);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (source_) SDL_FreeSurface(source_);
    if (dest_) SDL_FreeSurface(dest_);
  }

  bool Prepare(std::string& why) {
    dest_ = SurfaceOf(w_.width, w_.height, destMemory_);
    if (!dest_) return why = SDL_GetError(), false;
    SDL_FillRect(dest_, nullptr, w_.background);
    switch (w_.op) {
      case Op::PutImage:
      case Op::StretchRect:
      case Op::Sprite:
        source_ = SurfaceOf(w_.sourceWidth, w_.sourceHeight, sourceMemory_);
        if (!source_) return why = SDL_GetError(), false;
        for (int y = 0; y < w_.sourceHeight; ++y)
          std::memcpy(static_cast<uint8_t*>(source_->pixels) + y * source_->pitch,
                      w_.source.data() + size_t(y) * w_.sourceWidth, size_t(w_.sourceWidth));
        if (w_.op == Op::Sprite) {
          SDL_SetColorKey(source_, SDL_TRUE, 0);
          SDL_SetSurfaceRLE(source_, 1);
        }
        break;
      case Op::Line:
      case Op::FillPolygon: {
        SDL_SetHint(SDL_HINT_RENDER_LINE_METHOD, "2");  // the renderer's own line drawing
        renderer_ = SDL_CreateSoftwareRenderer(dest_);
        if (!renderer_) return why = SDL_GetError(), false;
        SDL_Color c = PaletteEntry(w_.colour);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
        for (size_t i = 1; i + 1 < w_.points.size(); ++i)
          for (size_t k : {size_t(0), i, i + 1})
            fan_.push_back(SDL_Vertex{SDL_FPoint{float(w_.points[k].x), float(w_.points[k].y)}, c,
                                      SDL_FPoint{0, 0}});
        break;
      }
      case Op::Circle:
      case Op::FillCircle:
        return why = "n/a: SDL has no circle operation", false;
      case Op::Text:
        if (!w_.glyphs) return why = "no glyphs", false;
        if (!MakeGlyphs(why)) return false;
        break;
      default:
        break;
    }
    imageRect_ = SDL_Rect{w_.x1, w_.y1, w_.sourceWidth, w_.sourceHeight};
    stretchRect_ = SDL_Rect{w_.x1, w_.y1, w_.x2 - w_.x1 + 1, w_.y2 - w_.y1 + 1};
    return true;
  }

  void Run() override {
    const Uint32 c = w_.colour;
    switch (w_.op) {
      case Op::Clear:
        SDL_FillRect(dest_, nullptr, c);
        break;
      case Op::HLine: {
        SDL_Rect r{w_.x1, w_.y1, w_.x2 - w_.x1 + 1, 1};
        SDL_FillRect(dest_, &r, c);
        break;
      }
      case Op::VLine: {
        SDL_Rect r{w_.x1, w_.y1, 1, w_.y2 - w_.y1 + 1};
        SDL_FillRect(dest_, &r, c);
        break;
      }
      case Op::Bar: {
        SDL_Rect r{w_.x1, w_.y1, w_.x2 - w_.x1 + 1, w_.y2 - w_.y1 + 1};
        SDL_FillRect(dest_, &r, c);
        break;
      }
      case Op::Line:
        SDL_RenderDrawLine(renderer_, w_.x1, w_.y1, w_.x2, w_.y2);
        SDL_RenderFlush(renderer_);
        break;
      case Op::FillPolygon:
        SDL_RenderGeometry(renderer_, nullptr, fan_.data(), int(fan_.size()), nullptr, 0);
        SDL_RenderFlush(renderer_);
        break;
      case Op::PutImage: {
        SDL_Rect at = imageRect_;
        SDL_BlitSurface(source_, nullptr, dest_, &at);
        break;
      }
      case Op::StretchRect: {
        // SDL_BlitScaled refuses indexed surfaces ("Blit combination not supported");
        // SDL_SoftStretch is SDL's nearest-sample stretch between equal formats.
        SDL_Rect at = stretchRect_;
        SDL_SoftStretch(source_, nullptr, dest_, &at);
        break;
      }
      case Op::Sprite: {
        SDL_Rect at = imageRect_;
        SDL_BlitSurface(source_, nullptr, dest_, &at);
        break;
      }
      case Op::Text: {
        SDL_Rect at{w_.x1, w_.y1, 8, 8};
        for (unsigned char ch : w_.text) {
          if (SDL_Surface* g = glyphs_[ch]) {
            SDL_Rect to = at;
            SDL_BlitSurface(g, nullptr, dest_, &to);
          }
          at.x += 8;
        }
        break;
      }
      default:
        break;
    }
  }

  void Snapshot(std::vector<uint8_t>& pixels) override {
    pixels.resize(size_t(w_.width) * w_.height);
    for (int y = 0; y < w_.height; ++y)
      std::memcpy(pixels.data() + size_t(y) * w_.width,
                  static_cast<uint8_t*>(dest_->pixels) + y * dest_->pitch, size_t(w_.width));
  }

 private:
  // One 8 x 8 surface per glyph cell: set bits in the text colour, the rest transparent.
  bool MakeGlyphs(std::string& why) {
    const GlyphCells& g = *w_.glyphs;
    glyphMemory_.resize(256);
    glyphs_.assign(256, nullptr);
    for (int i = 0; i < g.count; ++i) {
      const int code = g.firstCode + i;
      if (code > 255) break;
      SDL_Surface* s = SurfaceOf(8, 8, glyphMemory_[size_t(code)]);
      if (!s) return why = SDL_GetError(), false;
      for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
          static_cast<uint8_t*>(s->pixels)[r * s->pitch + c] =
              (g.rows[size_t(i) * 8 + r] >> (7 - c)) & 1 ? w_.colour : 0;
      SDL_SetColorKey(s, SDL_TRUE, 0);
      SDL_SetSurfaceRLE(s, 1);
      glyphs_[size_t(code)] = s;
    }
    return true;
  }

  const Workload& w_;
  PageBuffer destMemory_, sourceMemory_;  // before the surfaces: they outlive them
  std::vector<PageBuffer> glyphMemory_;
  std::vector<SDL_Surface*> glyphs_;
  SDL_Surface* dest_ = nullptr;
  SDL_Surface* source_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::vector<SDL_Vertex> fan_;
  SDL_Rect imageRect_{}, stretchRect_{};
};

class SdlPeer : public Peer {
 public:
  std::unique_ptr<Job> Prepare(const Workload& w, std::string& why) override {
    auto job = std::make_unique<SdlJob>(w);
    if (!job->Prepare(why)) return nullptr;
    return job;
  }
};

}  // namespace

std::unique_ptr<Peer> MakeSdl() {
  return std::make_unique<SdlPeer>();
}

}  // namespace peers
