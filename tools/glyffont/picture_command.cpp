// glyffont render and grid: pictures of a font as the library draws it. The font is read
// with the library's LoadAt and drawn with its DrawText onto a memory screen, whose pixels
// become a PNG through a palette.
#include <algorithm>
#include <memory>

#include <glyf/fonts/bmf_font.h>
#include <glyf/platform/runtime.h>
#include "tools/glyffont/commands.h"
#include "tools/glyffont/font_check.h"
#include "tools/glyffont/input_file.h"
#include "tools/glyffont/library_font.h"
#include "tools/glyffont/palette.h"
#include "tools/glyffont/png_file.h"

namespace glyffont {

namespace {

constexpr int kMargin = 2;  // pixels around rendered text

// One table serves both commands, so a.Parse accepts --text and --charset for grid as well;
// GridCommand refuses them itself. The flag tells whether an option takes a value.
const std::vector<OptionRule> kPictureOptions = {
    {"o", true},       {"output", true},  {"format", true},  {"at", true},
    {"palette", true}, {"colours", true}, {"colour", true},  {"background", true},
    {"scale", true},   {"text", true},    {"charset", true}, {"no-lines", false},
};

// Everything one picture needs, from the options to the loaded font. The font is bound to the
// screen in the same object, so the two live and end together.
struct Picture {
  std::string fontPath;
  std::string output;
  FontFormat format = FontFormat::Blf;
  uint32_t at = 0;
  Palette palette = DemoPalette();
  int scale = 1;
  uint8_t background = 0;
  FontReport report;
  glyf::Screen screen;
  std::unique_ptr<glyf::Font> font;

  ~Picture() {
    // The font goes before the screen it is bound to. It is null when OpenPicture failed before
    // loading it.
    if (font) font->Destroy();
    screen.Destroy();
  }
};

// Reads the options every picture takes, checks the file and loads it with the library.
// On failure `usage` tells whether the command line was wrong (else the file was).
bool OpenPicture(const Arguments& a, Picture& p, bool& usage, std::string& error) {
  usage = true;
  if (a.positional().size() != 1) {
    error = "a picture needs one font file";
    return false;
  }
  p.fontPath = a.positional()[0];
  p.output = a.Value("o").value_or(a.Value("output").value_or(""));
  if (p.output.empty()) {
    error = "a picture needs an output file (-o FILE.png)";
    return false;
  }
  // -1 marks a --colour that was not given; the accepted range starts at 0, so the user cannot
  // enter it.
  long at = 0, scale = 1, background = 0, colours = 1, colour = -1;
  if (!a.Number("at", 0, 0x7FFFFFFF, at, error) || !a.Number("scale", 1, 16, scale, error) ||
      !a.Number("background", 0, 255, background, error) ||
      !a.Number("colours", 1, 3, colours, error) || !a.Number("colour", 0, 255, colour, error)) {
    return false;
  }
  // Tested while usage is still true; ChooseFormat would find the wrong name only after the switch
  // below.
  if (std::optional<std::string> f = a.Value("format"); f && !FormatByName(*f)) {
    error = "unknown format '" + *f + "' (blf, bmf or dpf)";
    return false;
  }
  // From here on the command line is in order, and a failure is blamed on a file.
  usage = false;
  p.at = uint32_t(at);
  p.scale = int(scale);
  p.background = uint8_t(background);
  if (!IsRegularInput(p.fontPath, error)) return false;
  // The word "demo" keeps the palette set by the initialiser, so a palette file of that name has
  // to be given as ./demo.
  if (std::optional<std::string> pal = a.Value("palette"); pal && *pal != "demo") {
    if (!LoadPalette(*pal, p.palette, error)) return false;
  }
  if (!ChooseFormat(a, p.fontPath, p.at, p.format, error)) return false;
  if (!CheckFontFile(p.fontPath, p.format, p.at, p.report, error)) return false;
  for (const std::string& problem : p.report.problems) {
    // These two problems leave no record to draw, so they stop the picture, while the others
    // become warnings. They are recognised by how their text begins, so new wording in
    // CheckFontFile has to be matched here.
    if (problem.rfind("header cut short", 0) == 0 || problem.rfind("position ", 0) == 0) {
      error = p.fontPath + ": " + problem;
      return false;
    }
    Warn(p.fontPath + ": " + problem);
  }
  p.font = LoadLibraryFont(p.fontPath, p.format, p.at, p.screen, error);
  if (!p.font) return false;
  if (p.format != FontFormat::Blf) {
    // DPF fonts take this path too, so the cast holds only while DpfFont derives from BmfFont.
    auto* bmf = static_cast<glyf::BmfFont*>(p.font.get());
    // Moves pixel values 1-3 to the chosen set of three entries: set 1 keeps 1-3, set 2 gives 4-6
    // and set 3 gives 7-9, where DemoPalette holds the matching shades.
    for (int i = 1; i <= 3; ++i)
      bmf->SetColorMapEntry(uint8_t(i), uint8_t(i + 3 * (colours - 1)));
    if (p.format == FontFormat::Dpf) bmf->SetColor(15);
    // Follows the DPF default of 15 so that a colour given by the user replaces it.
    if (colour >= 0) bmf->SetColor(uint8_t(colour));
  }
  return true;
}

// Gives the screen a block of width x height filled with the background.
bool MakeSurface(Picture& p, long width, long height, std::string& error) {
  // The sizes arrive as long and are tested before the casts to uint16_t, which would otherwise
  // wrap. 32767 is also the largest int16_t, the type of the drawing coordinates.
  if (width < 1 || height < 1 || width > 32767 || height > glyf::Screen::kRows) {
    error = "a picture of " + std::to_string(width) + " x " + std::to_string(height) +
            " pixels cannot be made (at most 32767 x 4096)";
    return false;
  }
  if (!p.screen.AllocBuffer(uint16_t(width), uint16_t(height))) {
    error = "no memory for a picture of " + std::to_string(width) + " x " + std::to_string(height) +
            " pixels";
    return false;
  }
  p.screen.Clear(p.background);
  return true;
}

bool WritePicture(Picture& p, std::string& error) {
  // maxX and maxY are the last valid coordinates, hence the + 1: a maxX of 319 means 320 columns.
  const int w = p.screen.maxX + 1, h = p.screen.maxY + 1;
  std::vector<uint8_t> pixels(size_t(w) * h);
  for (int y = 0; y < h; ++y) {
    // The offset is asked for anew on each row, so nothing here assumes that rows follow each
    // other without a gap. The bytes are copied out before the next read.
    const uint8_t* row =
        glyf::ReadBytes(p.screen.selector, p.screen.PixelOffset(0, uint16_t(y)), uint32_t(w));
    std::copy(row, row + w, pixels.begin() + ptrdiff_t(y) * w);
  }
  return WritePalettePng(p.output, w, h, pixels, p.palette.data(), p.scale, error);
}

// Heights count only for codes with a width. A font without any gives 0, which both callers raise
// to 1.
int TallestCode(const glyf::Font& font) {
  int tallest = 0;
  for (int c = 0; c < 256; ++c) {
    if (font.charWidths[c]) tallest = std::max<int>(tallest, font.charHeights[c]);
  }
  return tallest;
}

// UTF-8 text to the font's codes, line by line ("\n" or a newline starts a new line).
bool TextToLines(const std::string& text, Charset charset, std::vector<std::string>& lines,
                 std::string& error) {
  // Begins with one empty line, so lines.back() is valid from the start. Empty text gives one
  // empty line, and a break at the end adds another.
  lines.assign(1, "");
  for (size_t i = 0; i < text.size();) {
    // A backslash before anything but n is an ordinary character.
    if (text[i] == '\n' || (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n')) {
      i += text[i] == '\n' ? 1 : 2;
      lines.emplace_back();
      continue;
    }
    const unsigned char b = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits tell how many bytes follow: C3h gives 1, E2h gives 2, F0h gives 3.
    // A continuation byte (80h-BFh) cannot start a character and gives -1.
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    // The last byte of the sequence sits at i + extra and must lie inside the text, or the loop
    // below would read past it.
    if (extra < 0 || i + size_t(extra) >= text.size()) {
      error = "the text is not UTF-8";
      return false;
    }
    // The mask drops the length bits of the lead byte. For C3h A9h, C3h & 1Fh is 3, and 3 * 64 +
    // 29h makes E9h.
    char32_t c = extra == 0 ? b : (b & (0x3F >> extra));
    for (int k = 1; k <= extra; ++k) {
      const unsigned char n = static_cast<unsigned char>(text[i + k]);
      if ((n & 0xC0) != 0x80) {
        error = "the text is not UTF-8";
        return false;
      }
      c = (c << 6) | (n & 0x3F);
    }
    i += size_t(extra) + 1;
    std::optional<uint8_t> code = CodeFor(charset, c);
    if (!code) {
      char hex[16];
      std::snprintf(hex, sizeof hex, "U+%04X", unsigned(c));
      error = std::string("the character ") + hex + " has no code in the " + CharsetName(charset) +
              " set";
      return false;
    }
    lines.back().push_back(char(*code));
    // Tested after each character, so every accepted line fits the ByteString it is drawn from.
    if (lines.back().size() > glyf::ByteString::kMaxLength) {
      error = "a line of text is longer than 255 characters";
      return false;
    }
  }
  return true;
}

}  // namespace

int RenderCommand(int argc, char** argv) {
  Arguments a;
  std::string error;
  if (!a.Parse(argc, argv, 2, kPictureOptions, error)) return UsageError(error);
  if (!a.Has("text")) return UsageError("render needs --text TEXT");
  Charset charset = Charset::Cp437;
  if (std::optional<std::string> c = a.Value("charset")) {
    std::optional<Charset> cs = CharsetByName(*c);
    if (!cs) return UsageError("unknown character set '" + *c + "' (cp437, latin1 or ascii)");
    charset = *cs;
  }
  std::vector<std::string> lines;
  // The text is converted before the font is opened, so a character outside the set is reported as
  // a usage error whatever the file holds.
  if (!TextToLines(*a.Value("text"), charset, lines, error)) return UsageError(error);
  Picture p;
  bool usage = false;
  if (!OpenPicture(a, p, usage, error)) return usage ? UsageError(error) : Fail(error);

  const int pitch = std::max(TallestCode(*p.font), 1);
  long width = 0;
  for (const std::string& line : lines) {
    width = std::max<long>(width, p.font->TextWidth(glyf::ByteString(line)));
  }
  // Ink can reach past a character's advance, so the widest ink is added once on the right to keep
  // the end of a line from being cut.
  const int overhang = std::max(p.report.widestInk, 0);
  // Room for ink that hangs below the last line. With a pitch of 14 and ink 16 rows tall this is
  // 2, and two lines need 28 + 2 + 4 = 34 rows.
  const int below = std::max(p.report.tallestInk - pitch, 0);
  if (!MakeSurface(p, width + overhang + 2 * kMargin,
                   long(lines.size()) * pitch + below + 2 * kMargin, error)) {
    return Fail(error);
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    // The casts cannot overflow, since MakeSurface has accepted a height that contains every line.
    p.font->DrawText(kMargin, int16_t(kMargin + int(i) * pitch), glyf::ByteString(lines[i]));
  }
  if (!WritePicture(p, error)) return Fail(error);
  return 0;
}

int GridCommand(int argc, char** argv) {
  Arguments a;
  std::string error;
  if (!a.Parse(argc, argv, 2, kPictureOptions, error)) return UsageError(error);
  if (a.Has("text")) return UsageError("grid draws every code; --text belongs to render");
  if (a.Has("charset")) return UsageError("grid draws every code; --charset belongs to render");
  Picture p;
  bool usage = false;
  if (!OpenPicture(a, p, usage, error)) return usage ? UsageError(error) : Fail(error);

  // Takes the larger of the declared height and the ink, so tall ink stays inside its own cell.
  int cellW = 1, cellH = std::max(TallestCode(*p.font), p.report.tallestInk);
  for (int c = 0; c < 256; ++c)
    cellW = std::max<int>(cellW, p.font->charWidths[c]);
  cellW += std::max(p.report.widestInk, 0);
  cellH = std::max(cellH, 1);
  // One pixel of room inside each cell, and a line between cells and around them.
  const int pitchX = cellW + 3, pitchY = cellH + 3;
  if (!MakeSurface(p, 16L * pitchX + 1, 16L * pitchY + 1, error)) return Fail(error);
  // Leaving out the lines does not move the glyphs, as the pitch stays the same.
  if (!a.Has("no-lines")) {
    // Seventeen lines enclose sixteen cells, so the loop includes 16.
    for (int i = 0; i <= 16; ++i) {
      p.screen.HLine(0, int16_t(16 * pitchX), int16_t(i * pitchY), kGridLineColour);
      p.screen.VLine(int16_t(i * pitchX), 0, int16_t(16 * pitchY), kGridLineColour);
    }
  }
  for (int code = 0; code < 256; ++code) {
    const uint8_t byte = uint8_t(code);
    // Column from the remainder, row from the quotient: code 65 lands in column 1, row 4. The byte
    // is passed with its length because code 0 would end a C string.
    p.font->DrawText(int16_t((code % 16) * pitchX + 2), int16_t((code / 16) * pitchY + 2),
                     glyf::ByteString(&byte, 1));
  }
  if (!WritePicture(p, error)) return Fail(error);
  return 0;
}

}  // namespace glyffont
