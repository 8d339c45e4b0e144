// The picture rows on this library: LoadPicture into a memory surface, SavePicture of one.
#include <glyf/images/picture.h>
#include <glyf/machine/pc.h>
#include <glyf/platform/runtime.h>
#include <glyf/screen/startup.h>

#include "pictures.h"

namespace peers {
namespace {

class OurPictureIo : public PictureIo {
 public:
  // The other rows give each of their runs a fresh emulated PC, so every object starts one
  // of its own too.
  OurPictureIo() {
    machine::Settings s;
    s.display = "none";
    machine::Reset(s);
    glyf::LibraryStartup();
    const TestPicture& p = BenchPicture();
    surface_.AllocBuffer(uint16_t(p.width), uint16_t(p.height));
    uint8_t* to = glyf::WriteBytes(surface_.selector, 0, uint32_t(p.pixels.size()));
    std::copy(p.pixels.begin(), p.pixels.end(), to);
    palette_.count = 256;
    std::copy(p.palette.begin(), p.palette.end(), &palette_.colours[0][0]);
  }
  ~OurPictureIo() override { surface_.Destroy(); }

  bool Load(const std::string& file) override {
    glyf::Screen s;
    glyf::PicturePalette palette;
    const bool ok = bool(glyf::LoadPicture(file, s, palette));
    s.Destroy();
    return ok;
  }
  bool Save(const std::string& file) override {
    return bool(glyf::SavePicture(file, surface_, palette_));
  }
  std::vector<uint8_t> LoadedPixels(const std::string& file) override {
    glyf::Screen s;
    glyf::PicturePalette palette;
    std::vector<uint8_t> pixels;
    if (glyf::LoadPicture(file, s, palette)) {
      const uint8_t* p = glyf::ReadBytes(s.selector, 0, uint32_t(s.width) * s.height);
      pixels.assign(p, p + size_t(s.width) * s.height);
    }
    s.Destroy();
    return pixels;
  }

 private:
  glyf::Screen surface_;
  glyf::PicturePalette palette_;
};

}  // namespace

std::unique_ptr<PictureIo> MakeOurPictureIo() {
  return std::make_unique<OurPictureIo>();
}

}  // namespace peers
