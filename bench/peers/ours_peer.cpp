// The workloads on this library: a memory surface, and a VesaScreen drawing through the
// banked window or the linear frame buffer of the emulated card. Each job runs on a fresh
// emulated PC with the library started on it.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <glyf/fonts/blf_font.h>
#include <glyf/fonts/bmf_font.h>
#include <glyf/fonts/dpf_font.h>
#include <glyf/machine/pc.h>
#include <glyf/platform/runtime.h>
#include <glyf/screen/large_block.h>
#include <glyf/screen/screen.h>
#include <glyf/screen/startup.h>
#include <glyf/vesa/vesa_screen.h>
#include "peer.h"

namespace peers {
namespace {

using glyf::LargePtr;
using glyf::Screen;

// A protection fault becomes an exception that fails the one benchmark.
[[noreturn]] void ThrowFault(const std::string& message) {
  throw std::runtime_error(message);
}

// The reset comes first, so that the handler and the library startup apply to the new machine. The
// machine is shared by the whole process, so a job has to be finished with before the next one is
// prepared.
void FreshMachine(const std::string& card) {
  machine::Settings s;
  s.display = "none";
  s.card = card;
  machine::Reset(s);
  machine::SetFaultHandler(ThrowFault);
  glyf::LibraryStartup();
}

// The sprite format: header of four extents, a row table of offsets counted from byte 8,
// then per row a run count and, per run, skip, length and the pixels.
std::vector<uint8_t> EncodeSprite(int w, int h, const std::vector<uint8_t>& p) {
  // Header and row table are laid out up front as zeros, because put16 overwrites existing bytes
  // and cannot grow the vector.
  std::vector<uint8_t> out(8 + 2 * size_t(h));
  auto put16 = [&](size_t at, int v) {
    out[at] = uint8_t(v);
    out[at + 1] = uint8_t(v >> 8);
  };
  // The extents start inverted so that the first opaque pixel sets all four. With no opaque pixel
  // they stay at w, h, -1, -1.
  int left = w, top = h, right = -1, bottom = -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (p[size_t(y) * w + x]) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  put16(0, left), put16(2, top), put16(4, right), put16(6, bottom);
  for (int y = 0; y < h; ++y) {
    // For 8 rows the vector starts at 24 bytes, so row 0 gets offset 16. Offsets are stored in 16
    // bits, low byte first, which limits the encoded size.
    put16(8 + 2 * size_t(y), int(out.size() - 8));
    // An index, not a pointer: the pushes below may reallocate the vector.
    size_t countAt = out.size();
    out.push_back(0);
    int x = 0;
    while (x < w) {
      int skip = 0;
      while (x < w && p[size_t(y) * w + x] == 0)
        ++x, ++skip;
      // Trailing transparent pixels produce no run, and a blank row is just a count of 0.
      if (x == w) break;
      int start = x;
      while (x < w && p[size_t(y) * w + x] != 0)
        ++x;
      // Each skip counts from the end of the previous run: the row 0 0 5 5 0 7 becomes count 2,
      // then skip 2, length 2, pixels 5 5, then skip 1, length 1, pixel 7. The count is one byte,
      // which rows up to 510 pixels wide cannot overflow.
      ++out[countAt];
      out.push_back(uint8_t(skip)), out.push_back(uint8_t(skip >> 8));
      out.push_back(uint8_t(x - start)), out.push_back(uint8_t((x - start) >> 8));
      out.insert(out.end(), p.begin() + long(size_t(y) * w + start),
                 p.begin() + long(size_t(y) * w + x));
    }
  }
  return out;
}

// A DPF font file of the glyph cells (16-byte header: cell width and height at bytes 4
// and 5, glyph count at 6, first code at 7), written once; its path.
std::string DpfFileOf(const GlyphCells& g) {
  // The initialiser runs on the first call only, so later calls get the same file whatever cells
  // they pass. The stream closes when the lambda returns, so the file is complete before a font
  // loads it.
  static const std::string path = [&] {
    std::filesystem::path file = std::filesystem::temp_directory_path() /
                                 ("glyf_peer_bench_" + std::to_string(::getpid()) + ".dpf");
    std::ofstream out(file, std::ios::binary);
    uint8_t header[16] = {};
    header[4] = 8, header[5] = 8, header[6] = uint8_t(g.count), header[7] = uint8_t(g.firstCode);
    out.write(reinterpret_cast<const char*>(header), sizeof header);
    out.write(reinterpret_cast<const char*>(g.rows.data()), std::streamsize(g.rows.size()));
    return file.string();
  }();
  // Registered after path is constructed, so at exit the handler runs before path is destroyed.
  static const bool removed = (std::atexit([] { std::remove(path.c_str()); }), true);
  (void)removed;
  return path;
}

uint16_t BlockOf(const std::vector<uint8_t>& bytes);

// The glyph cells as a font of the workload's format: DPF from its file, BLF (one sprite per
// cell) and BMF (one byte per pixel, value 1 drawn in colour-map entry 1) built in memory.
std::unique_ptr<glyf::Font> FontOf(const Workload& w, Screen& screen, std::string& why) {
  // Dereferenced unchecked: the caller has to rule out null glyphs first, as OurJob::Prepare does.
  const GlyphCells& g = *w.glyphs;
  if (w.font == FontFormat::Dpf) {
    auto font = std::make_unique<glyf::DpfFont>(screen);
    if (!font->Load(glyf::ByteString(DpfFileOf(g)))) return why = "DpfFont::Load failed", nullptr;
    font->SetColor(w.colour);
    return font;
  }
  std::vector<uint8_t> data;
  std::unique_ptr<glyf::Font> font;
  if (w.font == FontFormat::Blf)
    font = std::make_unique<glyf::BlfFont>(screen);
  else
    font = std::make_unique<glyf::BmfFont>(screen);
  for (int i = 0; i < g.count && g.firstCode + i < 256; ++i) {
    const int code = g.firstCode + i;
    // Bit 7 is column 0, so a row byte of 0x81 sets columns 0 and 7. BLF cells hold the final
    // colour, which is why only BMF gets SetColor below.
    std::vector<uint8_t> cell(64);
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c)
        if ((g.rows[size_t(i) * 8 + r] >> (7 - c)) & 1)
          cell[size_t(r) * 8 + c] = w.font == FontFormat::Blf ? w.colour : 1;
    // Taken before the glyph is appended, so it is the glyph's start. BMF glyphs are 64 bytes each
    // (0, 64, 128); BLF sizes vary with the runs.
    font->glyphOffsets[code] = uint32_t(data.size());
    font->charWidths[code] = 8;
    font->charHeights[code] = 8;
    const std::vector<uint8_t> glyph = w.font == FontFormat::Blf ? EncodeSprite(8, 8, cell) : cell;
    data.insert(data.end(), glyph.begin(), glyph.end());
  }
  font->glyphDataSize = uint32_t(data.size());
  font->glyphBlock = BlockOf(data);
  if (!font->glyphBlock) return why = "AllocLarge failed", nullptr;
  if (w.font == FontFormat::Bmf) static_cast<glyf::BmfFont&>(*font).SetColor(w.colour);
  return font;
}

// A large block holding bytes.
uint16_t BlockOf(const std::vector<uint8_t>& bytes) {
  uint16_t block = 0;
  glyf::AllocLarge(block, int32_t(bytes.size()));
  if (block)
    std::memcpy(glyf::WriteBytes(block, 0, uint32_t(bytes.size())), bytes.data(), bytes.size());
  return block;
}

// One workload on one surface. Prepare does the allocation, encoding and font building, so that
// Run, which is timed, mostly just makes the drawing call.
class OurJob : public Job {
 public:
  OurJob(const Workload& w, OurSurface surface) : w_(w), surface_(surface) {}
  // Also runs after a Prepare that failed halfway, hence the null checks. The font goes before the
  // screen it was created on.
  ~OurJob() override {
    if (font_) font_->Destroy();
    glyf::FreeLarge(block_);
    if (source_) source_->Destroy();
    if (screen_) screen_->Destroy();
  }

  bool Prepare(std::string& why) {
    FreshMachine("s3");
    if (surface_ == OurSurface::Memory) {
      screen_ = std::make_unique<Screen>();
      if (!screen_->AllocBuffer(uint16_t(w_.width), uint16_t(w_.height)))
        return why = "AllocBuffer failed", false;
      glyf::FillLarge(LargePtr{0, screen_->selector}, uint32_t(w_.width) * w_.height,
                      w_.background);
    } else {
      // The "n/a" prefix matters: RunOnce passes such a message on unchanged instead of reporting
      // "cannot run".
      if (w_.vesaMode == 0) return why = "n/a: no video mode of this size", false;
      // The same card either way: banked only because the linear buffer is not used.
      auto video = std::make_unique<glyf::VesaScreen>();
      // A library-wide flag, so it is set just around SetMode and put back before any of the
      // returns below.
      glyf::DisableLinearBuffer = surface_ == OurSurface::Banked;
      const bool entered = video->SetMode(w_.vesaMode);
      glyf::DisableLinearBuffer = false;
      const bool linear = video->linearFrameBuffer != 0;
      // Ownership moves before the checks, so the destructor calls Destroy on the screen even if
      // the mode was refused.
      screen_ = std::move(video);
      if (!entered) return why = "SetMode failed", false;
      // Without this check a run could be timed and reported under the name of the other path.
      if (linear != (surface_ == OurSurface::Linear))
        return why = "the mode did not use the wanted path", false;
      if (screen_->maxX + 1 != w_.width || screen_->maxY + 1 != w_.height)
        return why = "the mode has another size", false;
      screen_->Clear(w_.background);
    }
    switch (w_.op) {
      case Op::PutImage: {
        // The image starts with width and height as 16-bit values, low byte first: a width of 640
        // is stored as 0x80, 0x02.
        std::vector<uint8_t> image(4);
        image[0] = uint8_t(w_.sourceWidth), image[1] = uint8_t(w_.sourceWidth >> 8);
        image[2] = uint8_t(w_.sourceHeight), image[3] = uint8_t(w_.sourceHeight >> 8);
        image.insert(image.end(), w_.source.begin(), w_.source.end());
        block_ = BlockOf(image);
        break;
      }
      case Op::Sprite:
        block_ = BlockOf(EncodeSprite(w_.sourceWidth, w_.sourceHeight, w_.source));
        break;
      case Op::StretchRect:
        source_ = std::make_unique<Screen>();
        if (!source_->AllocBuffer(uint16_t(w_.sourceWidth), uint16_t(w_.sourceHeight)))
          return why = "AllocBuffer failed", false;
        std::memcpy(glyf::WriteBytes(source_->selector, 0, uint32_t(w_.source.size())),
                    w_.source.data(), w_.source.size());
        break;
      case Op::Text:
        if (!w_.glyphs) return why = "no glyphs", false;
        // Needs screen_ to be set up already, since the font is bound to it here.
        font_ = FontOf(w_, *screen_, why);
        if (!font_) return false;
        text_ = glyf::ByteString(w_.text);
        break;
      default:
        break;
    }
    for (const Pt& p : w_.points)
      points_.push_back(glyf::Point{int16_t(p.x), int16_t(p.y)});
    return true;
  }

  void Run() override {
    Screen& s = *screen_;
    const int32_t c = w_.colour;
    const auto x1 = int16_t(w_.x1), y1 = int16_t(w_.y1), x2 = int16_t(w_.x2), y2 = int16_t(w_.y2);
    switch (w_.op) {
      case Op::Clear:
        s.Clear(c);
        break;
      case Op::HLine:
        s.HLine(x1, x2, y1, c);
        break;
      case Op::VLine:
        s.VLine(x1, y1, y2, c);
        break;
      case Op::Bar:
        s.Bar(x1, y1, x2, y2, c);
        break;
      case Op::Line:
        s.Line(x1, y1, x2, y2, c);
        break;
      case Op::Circle:
        s.Circle(x1, y1, int16_t(w_.radius), c);
        break;
      case Op::FillCircle:
        s.FillCircle(x1, y1, int16_t(w_.radius), c);
        break;
      case Op::FillPolygon:
        s.FillPolygon(uint16_t(points_.size()), points_.data(), c);
        break;
      case Op::PutImage:
        s.PutImage(x1, y1, LargePtr{0, block_});
        break;
      case Op::StretchRect:
        // Source corners are inclusive: a 320-pixel-wide source spans 0 to 319.
        s.StretchRect(x1, y1, x2, y2, *source_, 0, 0, int16_t(w_.sourceWidth - 1),
                      int16_t(w_.sourceHeight - 1));
        break;
      case Op::Sprite:
        s.PutSprite(x1, y1, LargePtr{0, block_});
        break;
      case Op::Text:
        // No screen is passed, because the font draws on the one it was built with.
        font_->DrawText(x1, y1, text_);
        break;
    }
  }

  void Snapshot(std::vector<uint8_t>& pixels) override {
    pixels.resize(size_t(w_.width) * w_.height);
    Screen& s = *screen_;
    // Slow, one call per pixel, but the benchmark takes snapshots only in its untimed checking
    // run.
    if (surface_ != OurSurface::Memory) {
      // Video memory through the screen's own reads (the window moves as needed).
      for (int y = 0; y < w_.height; ++y)
        for (int x = 0; x < w_.width; ++x)
          pixels[size_t(y) * w_.width + x] = uint8_t(s.GetPixel(int16_t(x), int16_t(y)));
      return;
    }
    // Each row's offset comes from PixelOffset, so the copy does not assume that rows are
    // contiguous.
    for (int y = 0; y < w_.height; ++y)
      std::memcpy(pixels.data() + size_t(y) * w_.width,
                  glyf::ReadBytes(s.selector, s.PixelOffset(0, uint16_t(y)), uint32_t(w_.width)),
                  size_t(w_.width));
  }

 private:
  // A reference, so the workload has to outlive the job.
  const Workload& w_;
  OurSurface surface_;
  std::unique_ptr<Screen> screen_;
  std::unique_ptr<Screen> source_;
  // Holds the PutImage picture or the encoded sprite; stays 0 for the other operations.
  uint16_t block_ = 0;
  std::vector<glyf::Point> points_;
  std::unique_ptr<glyf::Font> font_;
  glyf::ByteString text_;
};

class OurPeer : public Peer {
 public:
  explicit OurPeer(OurSurface surface) : surface_(surface) {}
  std::unique_ptr<Job> Prepare(const Workload& w, std::string& why) override {
    auto job = std::make_unique<OurJob>(w, surface_);
    // Emulated faults arrive here as exceptions. Either kind of failure ends in null with why set,
    // and the half-built job is destroyed on return.
    try {
      if (job->Prepare(why)) return job;
    } catch (const std::exception& e) {
      why = e.what();
    }
    return nullptr;
  }

 private:
  OurSurface surface_;
};

}  // namespace

// The machine is not touched until Prepare. Jobs keep no link to their peer, so the peer may be a
// temporary.
std::unique_ptr<Peer> MakeOurs(OurSurface surface) {
  return std::make_unique<OurPeer>(surface);
}

}  // namespace peers
