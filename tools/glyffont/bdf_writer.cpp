// BDF 2.1 as written here: a header (FONT, SIZE at 72 dpi so that points are pixels,
// FONTBOUNDINGBOX), properties (ascent, descent, the charset ISO10646-1, spacing), then one
// STARTCHAR ... ENDCHAR block per glyph: ENCODING its Unicode value, DWIDTH the pen advance,
// BBX the bitmap's width and height and its lower left corner (0, -descent), and BITMAP one
// line of hex digits per row, the leftmost pixel in the first digit's high bit, each row
// padded to whole bytes.
#include <cstdarg>
#include <cstdio>

#include "tools/glyffont/font_export.h"

namespace glyffont {

namespace {

std::string Line(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Line(const char* format, ...) {
  char buffer[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return std::string(buffer) + "\n";
}

// A family name as an XLFD field: no dashes, no quotes, no spaces.
std::string XlfdField(const std::string& name) {
  std::string out;
  for (char c : name) {
    if (c == '-' || c == '"' || c == ' ' || c == '*' || c == '?' ||
        static_cast<unsigned char>(c) < 0x21 || static_cast<unsigned char>(c) > 0x7E) {
      out += '_';
    } else {
      out += c;
    }
  }
  return out.empty() ? "glyf" : out;
}

}  // namespace

bool BdfText(const FontPixels& font, const ExportOptions& options, std::string& text,
             std::string& error) {
  const int height = font.cellHeight;
  const int ascent = options.ascent.value_or(BaselineBelowH(font));
  if (ascent < 0 || ascent > height) {
    error = "an ascent of " + std::to_string(ascent) + " rows does not fit glyphs of " +
            std::to_string(height) + " rows (0 to " + std::to_string(height) + ")";
    return false;
  }
  const int descent = height - ascent;
  const std::array<bool, 256> ink = InkValues(font);
  int chars = 0;
  bool fixed = true;
  for (int c = 0; c < 256; ++c) {
    if (!Exported(font, options.charset, c)) continue;
    ++chars;
    fixed = fixed && font.advance[c] == font.cellWidth && font.glyphs[c].width == font.cellWidth;
  }
  if (chars == 0) {
    error = std::string("no glyph of the font has a character of the ") +
            CharsetName(options.charset) + " set";
    return false;
  }
  const std::string family = XlfdField(options.family);
  const char* spacing = fixed ? "C" : "P";
  text = "STARTFONT 2.1\n";
  text += Line("FONT -glyf-%s-Medium-R-Normal--%d-%d-72-72-%s-%d-ISO10646-1", family.c_str(),
               height, height * 10, spacing, fixed ? font.cellWidth * 10 : 0);
  text += Line("SIZE %d 72 72", height);
  text += Line("FONTBOUNDINGBOX %d %d 0 %d", font.cellWidth, height, -descent);
  text += "STARTPROPERTIES 11\n";
  text += Line("FOUNDRY \"glyf\"");
  text += Line("FAMILY_NAME \"%s\"", family.c_str());
  text += Line("PIXEL_SIZE %d", height);
  text += Line("POINT_SIZE %d", height * 10);
  text += Line("RESOLUTION_X 72");
  text += Line("RESOLUTION_Y 72");
  text += Line("SPACING \"%s\"", spacing);
  text += Line("FONT_ASCENT %d", ascent);
  text += Line("FONT_DESCENT %d", descent);
  text += "CHARSET_REGISTRY \"ISO10646\"\nCHARSET_ENCODING \"1\"\n";
  text += "ENDPROPERTIES\n";
  text += Line("CHARS %d", chars);
  for (int c = 0; c < 256; ++c) {
    if (!Exported(font, options.charset, c)) continue;
    const char32_t u = UnicodeOf(options.charset, c);
    const Bitmap& g = font.glyphs[c];
    text += Line("STARTCHAR uni%04X", unsigned(u));
    text += Line("ENCODING %u", unsigned(u));
    text += Line("SWIDTH %d 0", font.advance[c] * 1000 / height);
    text += Line("DWIDTH %d 0", font.advance[c]);
    text += Line("BBX %d %d 0 %d", g.width, height, -descent);
    text += "BITMAP\n";
    const int rowBytes = (g.width + 7) / 8;
    for (int y = 0; y < height; ++y) {
      for (int b = 0; b < rowBytes; ++b) {
        unsigned byte = 0;
        for (int bit = 0; bit < 8; ++bit) {
          if (ink[g.At(b * 8 + bit, y)] && b * 8 + bit < g.width) byte |= 0x80u >> bit;
        }
        text += Line("%02X", byte).substr(0, 2);
      }
      text += "\n";
    }
    text += "ENDCHAR\n";
  }
  text += "ENDFONT\n";
  return true;
}

}  // namespace glyffont
