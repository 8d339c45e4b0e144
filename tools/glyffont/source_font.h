// Source fonts read with FreeType (TrueType/OpenType outlines, PCF/BDF bitmap strikes, also
// gzip-compressed): opening at a pixel size, finding the glyph of a character, and
// rasterising it into an 8-bit coverage bitmap.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tools/glyffont/bitmap.h"
#include "tools/glyffont/charset.h"

namespace glyffont {

enum class RasterMode {
  Grey,  // anti-aliased coverage 0-255
  Mono,  // hinted one-bit rendering: every pixel 0 or 255
};

// One glyph as the rasteriser gave it.
struct RasterGlyph {
  Bitmap coverage;
  int left = 0;     // columns from the pen to the bitmap's left edge
  int top = 0;      // rows from the baseline up to the bitmap's top row
  int advance = 0;  // pen advance in whole pixels
};

class SourceFont {
 public:
  ~SourceFont();
  SourceFont(const SourceFont&) = delete;
  SourceFont& operator=(const SourceFont&) = delete;

  // Opens path at pixelSize pixels per em (a bitmap-only face: the strike of that height;
  // 0 = its first strike). nullptr with a one-line reason in error.
  static std::unique_ptr<SourceFont> Open(const std::string& path, int pixelSize,
                                          std::string& error);

  const std::string& path() const { return path_; }
  std::string FamilyName() const;
  bool scalable() const { return scalable_; }
  int pixelSize() const { return pixelSize_; }
  int ascent() const { return ascent_; }    // pixels above the baseline
  int descent() const { return descent_; }  // pixels below it
  // The strikes of a bitmap-only face, as pixel heights.
  const std::vector<int>& strikes() const { return strikes_; }
  // True when the face has no Unicode map and codes are looked up as raw bytes.
  bool rawCodes() const { return rawCodes_; }

  // The glyph index showing code of the charset, 0 when the face has none.
  unsigned GlyphFor(Charset charset, uint8_t code) const;
  // Renders a glyph, its outline first scaled by xScale across (a scalable face only);
  // false with a reason when FreeType fails.
  bool Rasterise(unsigned glyphIndex, RasterMode mode, RasterGlyph& out, std::string& error,
                 double xScale = 1.0) const;

 private:
  SourceFont() = default;
  struct Handles;
  std::unique_ptr<Handles> ft_;
  std::string path_;
  bool scalable_ = false;
  bool rawCodes_ = false;
  int pixelSize_ = 0;
  int ascent_ = 0;
  int descent_ = 0;
  std::vector<int> strikes_;
};

}  // namespace glyffont
