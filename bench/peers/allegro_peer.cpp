// The workloads on Allegro 4 memory bitmaps of 8 bits per pixel. Allegro's headers stay in
// this file: their macros would clash with other libraries' names.
#define ALLEGRO_NO_MAGIC_MAIN
#include <allegro.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "page_buffer.h"
#include "peer.h"

namespace peers {
namespace {

// Runs the workloads on Allegro 4. AllegroPeer builds an AllegroJob and hands it out only when the
// job's Prepare succeeds; Prepare makes the bitmaps, the run-length sprite and the point list
// ahead of time, so that Run is left with one drawing call, and Snapshot copies the result out.
// AllegroFontCells depends on the same start-up, since it draws with Allegro's font to read the
// glyphs back. Start-up is tried once and its outcome, good or bad, is kept for later calls.
bool Started() {
  static const bool ok = [] {
    if (install_allegro(SYSTEM_NONE, &errno, std::atexit) != 0) return false;
    set_color_depth(8);
    return true;
  }();
  return ok;
}

// A memory bitmap whose rows lie in page-aligned memory of the caller's (Allegro reaches
// the pixels of a memory bitmap through its row pointers only).
BITMAP* PlacedBitmap(int w, int h, PageBuffer& memory) {
  BITMAP* b = create_bitmap_ex(8, w, h);
  if (!b) return nullptr;
  // The row pointers set below lead into this buffer, so it must be in place first and stay alive
  // while the bitmap is in use. Rows follow without gaps: at w = 640, row 2 starts at byte 1280.
  memory = PageBuffer(size_t(w) * h, 0);
  for (int y = 0; y < h; ++y)
    b->line[y] = memory.data() + size_t(y) * w;
  return b;
}

BITMAP* BitmapOf(int w, int h, const std::vector<uint8_t>& pixels, PageBuffer& memory) {
  BITMAP* b = PlacedBitmap(w, h, memory);
  if (!b) return nullptr;
  for (int y = 0; y < h; ++y)
    std::memcpy(b->line[y], pixels.data() + size_t(y) * w, size_t(w));
  return b;
}

class AllegroJob : public Job {
 public:
  explicit AllegroJob(const Workload& w) : w_(w) {}
  ~AllegroJob() override {
    if (rle_) destroy_rle_sprite(rle_);
    if (source_) destroy_bitmap(source_);
    if (dest_) destroy_bitmap(dest_);
  }

  bool Prepare(std::string& why) {
    dest_ = PlacedBitmap(w_.width, w_.height, destMemory_);
    // The comma operator stores the reason, then yields false. Whatever was made before a failure
    // is released by the destructor, which skips null pointers.
    if (!dest_) return why = "create_bitmap_ex failed", false;
    clear_to_color(dest_, w_.background);
    if (w_.op == Op::PutImage || w_.op == Op::StretchRect || w_.op == Op::Sprite) {
      source_ = BitmapOf(w_.sourceWidth, w_.sourceHeight, w_.source, sourceMemory_);
      if (!source_) return why = "create_bitmap_ex failed", false;
    }
    if (w_.op == Op::Sprite) {
      rle_ = get_rle_sprite(source_);  // the 8-bit mask colour is 0
      if (!rle_) return why = "get_rle_sprite failed", false;
    }
    // polygon takes a flat int array: points (1, 2) and (3, 4) become 1, 2, 3, 4, while the count
    // Run passes is in points, here 2.
    for (const Pt& p : w_.points) {
      points_.push_back(p.x);
      points_.push_back(p.y);
    }
    return true;
  }

  void Run() override {
    const int c = w_.colour;
    switch (w_.op) {
      case Op::Clear:
        clear_to_color(dest_, c);
        break;
      case Op::HLine:
        hline(dest_, w_.x1, w_.y1, w_.x2, c);
        break;
      case Op::VLine:
        vline(dest_, w_.x1, w_.y1, w_.y2, c);
        break;
      case Op::Bar:
        rectfill(dest_, w_.x1, w_.y1, w_.x2, w_.y2, c);
        break;
      case Op::Line:
        line(dest_, w_.x1, w_.y1, w_.x2, w_.y2, c);
        break;
      case Op::Circle:
        circle(dest_, w_.x1, w_.y1, w_.radius, c);
        break;
      case Op::FillCircle:
        circlefill(dest_, w_.x1, w_.y1, w_.radius, c);
        break;
      case Op::FillPolygon:
        polygon(dest_, int(w_.points.size()), points_.data(), c);
        break;
      case Op::PutImage:
        blit(source_, dest_, 0, 0, w_.x1, w_.y1, w_.sourceWidth, w_.sourceHeight);
        break;
      case Op::StretchRect:
        // The workload gives inclusive corners but Allegro wants a size: x1 = 10 and x2 = 19 cover
        // 10 columns, hence the + 1.
        stretch_blit(source_, dest_, 0, 0, w_.sourceWidth, w_.sourceHeight, w_.x1, w_.y1,
                     w_.x2 - w_.x1 + 1, w_.y2 - w_.y1 + 1);
        break;
      case Op::Sprite:
        draw_rle_sprite(dest_, rle_, w_.x1, w_.y1);
        break;
      case Op::Text:
        // Background -1 leaves the pixels around the strokes untouched.
        textout_ex(dest_, font, w_.text.c_str(), w_.x1, w_.y1, c, -1);
        break;
    }
  }

  void Snapshot(std::vector<uint8_t>& pixels) override {
    pixels.resize(size_t(w_.width) * w_.height);
    for (int y = 0; y < w_.height; ++y)
      std::memcpy(pixels.data() + size_t(y) * w_.width, dest_->line[y], size_t(w_.width));
  }

 private:
  // Held by reference, so the workload must outlive the job.
  const Workload& w_;
  PageBuffer destMemory_, sourceMemory_;  // before the bitmaps: they outlive them
  BITMAP* dest_ = nullptr;
  BITMAP* source_ = nullptr;
  RLE_SPRITE* rle_ = nullptr;
  std::vector<int> points_;
};

class AllegroPeer : public Peer {
 public:
  std::unique_ptr<Job> Prepare(const Workload& w, std::string& why) override {
    if (!Started()) {
      why = "install_allegro failed";
      return nullptr;
    }
    auto job = std::make_unique<AllegroJob>(w);
    if (!job->Prepare(why)) return nullptr;
    return job;
  }
};

}  // namespace

std::unique_ptr<Peer> MakeAllegro() {
  return std::make_unique<AllegroPeer>();
}

const GlyphCells& AllegroFontCells() {
  static const GlyphCells cells = [] {
    GlyphCells g;
    if (!Started()) return g;
    g.firstCode = 32;
    g.count = 95;  // 32 to 126
    BITMAP* cell = create_bitmap_ex(8, 8, 8);
    for (int code = g.firstCode; code < g.firstCode + g.count; ++code) {
      clear_to_color(cell, 0);
      char text[2] = {char(code), 0};
      textout_ex(cell, font, text, 0, 0, 1, -1);
      for (int y = 0; y < 8; ++y) {
        // The leftmost pixel takes the top bit: ink at x = 0 and x = 2 gives 0x80 | 0x20 = 0xA0.
        uint8_t bits = 0;
        for (int x = 0; x < 8; ++x)
          if (cell->line[y][x]) bits |= uint8_t(0x80 >> x);
        // Eight bytes a code, in code order: 'A' (65) starts at (65 - 32) * 8 = 264.
        g.rows.push_back(bits);
      }
    }
    destroy_bitmap(cell);
    return g;
  }();
  return cells;
}

}  // namespace peers
