/*
 * Opens a font file through FreeType and turns its glyphs into 8-bit coverage. Open checks the
 * file, sets a pixel size or strike, settles on a character map and takes the line metrics, so a
 * SourceFont that was returned is ready to use. GlyphFor turns a charset code into a glyph index,
 * and Rasterise loads, renders and copies out that glyph. Both work on the one FreeType face, and
 * Rasterise overwrites its glyph slot and may briefly set its transform although it is const, so
 * two threads must not use the same object at once.
 */
#include "tools/glyffont/source_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "tools/glyffont/input_file.h"
#include "tools/glyffont/sfnt_directory.h"

namespace glyffont {

// Owns the FreeType objects. Both start as null, so an early return from Open releases only what
// had been made by then.
struct SourceFont::Handles {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  ~Handles() {
    // The face goes first: FT_Done_FreeType also destroys the faces of its library, so the other
    // order would free the face twice.
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

// Defined here because unique_ptr needs the complete Handles type to delete it, and the header
// only declares it.
SourceFont::~SourceFont() = default;

namespace {

// 26.6 fixed point to whole pixels, rounded.
int Round26(FT_Pos v) {
  // Adding 32, half a pixel, before the shift rounds to nearest with halves going up: 800 (12.5)
  // gives 832 >> 6 = 13, and -96 (-1.5) gives -64 >> 6 = -1.
  return int((v + 32) >> 6);
}

std::string StrikeList(const std::vector<int>& strikes) {
  std::string s;
  for (int h : strikes) {
    if (!s.empty()) s += ", ";
    s += std::to_string(h);
  }
  return s;
}

// True, with how, when the file is a TrueType or OpenType font whose tables pass its end.
bool SfntCutShort(const std::string& path, std::string& cut) {
  InputFile in;
  std::string error;
  // A file that cannot be opened here is not reported as cut short; Open goes on and FreeType
  // gives the reason.
  if (!in.Open(path, error)) return false;
  const SfntCheck check = CheckSfntDirectory(
      [&](uint64_t at, void* buffer, size_t count) {
        std::vector<uint8_t> bytes;
        // A failed read is passed to the check as zero bytes delivered.
        if (!in.ReadAt(at, count, bytes, error)) return size_t(0);
        std::memcpy(buffer, bytes.data(), bytes.size());
        return bytes.size();
      },
      in.size());
  cut = check.cut;
  return !cut.empty();
}

}  // namespace

std::unique_ptr<SourceFont> SourceFont::Open(const std::string& path, int pixelSize,
                                             std::string& error) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    error = "cannot open source font " + path + ": " + std::strerror(errno);
    return nullptr;
  }
  if (!S_ISREG(st.st_mode)) {
    error = "source font " + path + " is not a regular file";
    return nullptr;
  }
  // 0 passes this test because it means the first strike of a bitmap-only face; scalable faces
  // refuse it further down.
  if (pixelSize < 0 || pixelSize > 255) {
    error = "pixel size " + std::to_string(pixelSize) + " cannot be made (1 to 255)";
    return nullptr;
  }

  if (std::string cut; SfntCutShort(path, cut)) {
    error = "source font " + path + " is cut short: " + cut;
    return nullptr;
  }

  std::unique_ptr<SourceFont> font(new SourceFont);
  font->path_ = path;
  font->ft_ = std::make_unique<Handles>();
  if (FT_Init_FreeType(&font->ft_->library) != 0) {
    error = "cannot start FreeType";
    return nullptr;
  }
  FT_Error e = FT_New_Face(font->ft_->library, path.c_str(), 0, &font->ft_->face);
  if (e == FT_Err_Unknown_File_Format) {
    error = "unsupported source font " + path +
            " (not TrueType, OpenType, PCF, BDF, Windows FON, a PSF console font or a ROM dump)";
    return nullptr;
  }
  if (e != 0) {
    error = "cannot read source font " + path + " (FreeType error " + std::to_string(e) + ")";
    return nullptr;
  }
  FT_Face face = font->ft_->face;
  font->scalable_ = FT_IS_SCALABLE(face);
  for (int i = 0; i < face->num_fixed_sizes; ++i) {
    const FT_Bitmap_Size& s = face->available_sizes[i];
    // y_ppem is in 26.6 units, so 768 is a strike of 12 pixels; a strike without it is listed by
    // its height. The index here stays equal to the one in available_sizes, which the choice below
    // relies on.
    font->strikes_.push_back(s.y_ppem ? Round26(s.y_ppem) : s.height);
  }

  if (font->scalable_) {
    if (pixelSize == 0) {
      error = "a pixel size is needed for the scalable font " + path;
      return nullptr;
    }
    if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize)) != 0) {
      error = "pixel size " + std::to_string(pixelSize) + " cannot be made from " + path;
      return nullptr;
    }
  } else {
    int chosen = -1;
    for (int i = 0; i < int(font->strikes_.size()); ++i) {
      // A strike answers to its em size or its height: one of 12 pixels per em and height 15 is
      // found by 12 or by 15. The first match in the face's order wins.
      if (pixelSize == 0 || font->strikes_[i] == pixelSize ||
          face->available_sizes[i].height == pixelSize) {
        chosen = i;
        break;
      }
    }
    if (chosen < 0) {
      error = "pixel size " + std::to_string(pixelSize) + " cannot be made from the bitmap font " +
              path + " (its strikes: " + StrikeList(font->strikes_) + ")";
      return nullptr;
    }
    if (FT_Select_Size(face, chosen) != 0) {
      error = "cannot select the strike of " + path;
      return nullptr;
    }
    // The size kept is the strike's listed one, not the one asked for: a request for 15 that
    // matched by height may be stored as 12, and a request for 0 gets a real size.
    pixelSize = font->strikes_[chosen];
  }
  font->pixelSize_ = pixelSize;

  if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
    // A face in a PC encoding: codes are looked up as raw bytes of its first map.
    if (face->num_charmaps == 0 || FT_Set_Charmap(face, face->charmaps[0]) != 0) {
      error = "source font " + path + " has no character map";
      return nullptr;
    }
    font->rawCodes_ = true;
  }

  font->ascent_ = Round26(face->size->metrics.ascender);
  // FreeType gives the descender as a negative number below the baseline; the sign is turned so
  // that descent counts downwards: -192 becomes 3.
  font->descent_ = -Round26(face->size->metrics.descender);
  // Metrics that add up to no height would leave a line without rows, so the whole pixel size is
  // then put above the baseline.
  if (font->ascent_ + font->descent_ <= 0) {
    font->ascent_ = pixelSize;
    font->descent_ = 0;
  }
  return font;
}

std::string SourceFont::FamilyName() const {
  FT_Face face = ft_->face;
  std::string s = face->family_name ? face->family_name : "?";
  if (face->style_name) s += std::string(" ") + face->style_name;
  return s;
}

unsigned SourceFont::GlyphFor(Charset charset, uint8_t code) const {
  FT_Face face = ft_->face;
  // With raw codes the charset plays no part, and code 0 is reported as having no glyph.
  if (rawCodes_) return code == 0 ? 0 : FT_Get_Char_Index(face, code);
  // A code may have several candidate characters; the first one the face holds is taken. Index 0
  // is FreeType's missing glyph, so it doubles as the answer for not found.
  for (char32_t c : CharactersFor(charset, code)) {
    FT_UInt index = FT_Get_Char_Index(face, FT_ULong(c));
    if (index != 0) return index;
  }
  return 0;
}

bool SourceFont::Rasterise(unsigned glyphIndex, RasterMode mode, RasterGlyph& out,
                           std::string& error, double xScale) const {
  FT_Face face = ft_->face;
  FT_Int32 flags = mode == RasterMode::Mono ? FT_LOAD_TARGET_MONO : FT_LOAD_DEFAULT;
  const bool scaled = xScale != 1.0 && scalable_;
  if (scaled) {
    // The matrix is 16.16 fixed point: an xScale of 1.5 becomes 98304, while 0x10000 leaves the
    // height alone. FreeType applies it to the advance as well, so out.advance comes out scaled.
    FT_Matrix m = {FT_Fixed(xScale * 65536.0 + 0.5), 0, 0, 0x10000};
    FT_Set_Transform(face, &m, nullptr);
  }
  const FT_Error loaded = FT_Load_Glyph(face, glyphIndex, flags);
  // Reset before the result is looked at, so that a failed load does not leave the scale on the
  // face for the next glyph.
  if (scaled) FT_Set_Transform(face, nullptr, nullptr);
  if (loaded != 0) {
    error = "cannot load glyph " + std::to_string(glyphIndex) + " of " + path_;
    return false;
  }
  FT_GlyphSlot slot = face->glyph;
  // Strikes arrive as bitmaps already; only outlines still need rendering.
  if (slot->format != FT_GLYPH_FORMAT_BITMAP) {
    FT_Render_Mode render = mode == RasterMode::Mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL;
    if (FT_Render_Glyph(slot, render) != 0) {
      error = "cannot render glyph " + std::to_string(glyphIndex) + " of " + path_;
      return false;
    }
  }
  const FT_Bitmap& b = slot->bitmap;
  // A blank glyph such as a space has no rows or columns: the loops do not run and only its
  // advance matters.
  out.coverage = Bitmap(int(b.width), int(b.rows));
  out.left = slot->bitmap_left;
  out.top = slot->bitmap_top;
  out.advance = Round26(slot->advance.x);
  for (int y = 0; y < int(b.rows); ++y) {
    // Rows lie pitch bytes apart, which can be more than the pixels fill.
    const unsigned char* row = b.buffer + ptrdiff_t(y) * b.pitch;
    for (int x = 0; x < int(b.width); ++x) {
      uint8_t v = 0;
      switch (b.pixel_mode) {
        case FT_PIXEL_MODE_MONO:
          // Eight pixels to a byte, leftmost in the top bit: x = 10 reads byte 1 with mask 0x20.
          v = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
          break;
        case FT_PIXEL_MODE_GRAY: {
          unsigned levels = b.num_grays > 1 ? b.num_grays - 1 : 255;
          // Stretches the strike's own grey range to 0-255 with rounding: with 5 greys levels is
          // 4, and a value of 2 gives (510 + 2) / 4 = 128.
          v = uint8_t((unsigned(row[x]) * 255 + levels / 2) / levels);
          break;
        }
        default:
          error = "glyph " + std::to_string(glyphIndex) + " of " + path_ +
                  " has an unsupported pixel format";
          return false;
      }
      // One-bit output is asked for: grey strikes are cut at half coverage.
      if (mode == RasterMode::Mono) v = v >= 128 ? 255 : 0;
      out.coverage.Set(x, y, v);
    }
  }
  return true;
}

}  // namespace glyffont
