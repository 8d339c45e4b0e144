// A build without libpng (the browser's): PNG files are recognised and described, but
// their pixels are neither read nor written.
#if !GLYF_IMAGES_PNG

#include <glyf/images/engine/picture_codec.h>

namespace glyf::images {

namespace {

PictureResult NotBuilt() {
  return Failure(PictureError::Unsupported, "a PNG picture (this build reads and writes no PNG)");
}

}  // namespace

PictureResult DecodePng(const FileBytes&, const PictureInfo&, const PixelTarget&, PicturePalette&) {
  return NotBuilt();
}

PictureResult EncodePng(const PixelBlock&, const PicturePalette&, std::vector<uint8_t>&) {
  return NotBuilt();
}

}  // namespace glyf::images

#endif  // !GLYF_IMAGES_PNG
