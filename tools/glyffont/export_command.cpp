// glyffont export: one of our fonts as BDF, PSF2 or a PNG sheet, by the output's extension.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "tools/glyffont/commands.h"
#include "tools/glyffont/font_export.h"
#include "tools/glyffont/output_file.h"
#include "tools/glyffont/palette.h"
#include "tools/glyffont/png_file.h"

namespace glyffont {

namespace {

// The flag tells whether an option is followed by a value. All five are accepted for every output
// here; ExportCommand then refuses the ones the chosen target cannot use.
const std::vector<OptionRule> kExportOptions = {
    {"format", true}, {"at", true}, {"ascent", true}, {"charset", true}, {"quiet", false},
};

enum class Target { Bdf, Psf, Png };

// Compares the last extension in lower case, so OUT.BDF works and a.psf.png is a PNG. A name
// without an extension gives no target, and the caller turns that into a usage error.
std::optional<Target> TargetOf(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  // Without the cast to unsigned char a byte above 7F could be negative, for which tolower is
  // undefined.
  for (char& ch : ext)
    ch = char(std::tolower(static_cast<unsigned char>(ch)));
  if (ext == ".bdf") return Target::Bdf;
  if (ext == ".psf") return Target::Psf;
  if (ext == ".png") return Target::Png;
  return std::nullopt;
}

// Writes to the temporary name and commits only after every byte is written and the file is
// closed; a failure before that returns without Commit. The messages name the path the user gave,
// not the temporary one.
bool WriteWhole(const std::string& path, const void* data, size_t size, std::string& error) {
  OutputFile out(path);
  if (!out.Ready(error)) return false;
  std::FILE* f = std::fopen(out.temporary().c_str(), "wb");
  if (!f) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  const bool written = std::fwrite(data, 1, size, f) == size;
  // fclose may change errno, so the reason of a short write is kept before it.
  const int savedErrno = errno;
  // fclose stands first so that the file is closed after a short write too. Buffered data may
  // reach the disk only here, so its result counts as part of the write.
  if (std::fclose(f) != 0 || !written) {
    error = "cannot write " + path + ": " + std::strerror(written ? errno : savedErrno);
    return false;
  }
  return out.Commit(error);
}

// Adds one for each code Exported accepts under this character set; the number serves the closing
// message only.
int Glyphs(const FontPixels& font, Charset charset) {
  int n = 0;
  for (int c = 0; c < 256; ++c)
    n += Exported(font, charset, c);
  return n;
}

}  // namespace

// Checks the command line first, then finds the format and reads the font, and writes last, so a
// bad option or unreadable font leaves the output untouched.
int ExportCommand(int argc, char** argv) {
  Arguments a;
  std::string error;
  // Parsing starts at argument 2, past the program name and the command word.
  if (!a.Parse(argc, argv, 2, kExportOptions, error)) return UsageError(error);
  if (a.positional().size() != 2) return UsageError("export needs a font file and an output file");
  const std::string& path = a.positional()[0];
  const std::string& output = a.positional()[1];
  const std::optional<Target> target = TargetOf(output);
  if (!target)
    return UsageError("cannot tell what to write from the name " + output +
                      " (.bdf, .psf or .png)");
  ExportOptions o;
  // The family is the input's name without directory and extension: fonts/small.blf gives small.
  o.family = std::filesystem::path(path).stem().string();
  // An ascent of -1 stands for "not given"; the range 0 to 255 keeps a user from entering it. The
  // upper limit of --at fits a 32-bit long and the later cast to uint32_t.
  long at = 0, ascent = -1;
  if (!a.Number("at", 0, 0x7FFFFFFF, at, error) || !a.Number("ascent", 0, 255, ascent, error))
    return UsageError(error);
  if (ascent >= 0) {
    if (*target != Target::Bdf) return UsageError("--ascent applies to a BDF export only");
    o.ascent = int(ascent);
  }
  if (std::optional<std::string> c = a.Value("charset")) {
    std::optional<Charset> charset = CharsetByName(*c);
    if (!charset) return UsageError("unknown character set '" + *c + "' (cp437, latin1 or ascii)");
    if (*target == Target::Png) return UsageError("--charset does not apply to a PNG sheet");
    o.charset = *charset;
  }
  FontFormat format;
  if (!ChooseFormat(a, path, uint32_t(at), format, error)) return Fail(error);
  FontPixels font;
  if (!ReadFontPixels(path, format, uint32_t(at), font, error)) return Fail(error);
  std::string summary;
  switch (*target) {
    case Target::Bdf: {
      std::string text;
      if (!BdfText(font, o, text, error)) return UsageError(error);
      if (!WriteWhole(output, text.data(), text.size(), error)) return Fail(error);
      // Without --ascent the message shows the baseline worked out from the font.
      summary = "BDF 2.1, glyphs of " + std::to_string(font.cellHeight) + " rows, ascent " +
                std::to_string(o.ascent.value_or(BaselineBelowH(font)));
      break;
    }
    case Target::Psf: {
      const std::vector<uint8_t> bytes = Psf2Bytes(font, o);
      if (!WriteWhole(output, bytes.data(), bytes.size(), error)) return Fail(error);
      summary = "PSF2 with a Unicode table, 256 glyphs of " + std::to_string(font.cellWidth) +
                " x " + std::to_string(font.cellHeight);
      break;
    }
    case Target::Png: {
      int width = 0, height = 0;
      const std::vector<uint8_t> pixels = SheetPixels(font, width, height);
      // Only a warning: the sheet is still written and the exit code stays 0.
      if (pixels[0] != 0) {
        Warn(
            "code 0 has ink in the sheet's top-left pixel, which --sheet takes for the "
            "background: it will read the sheet inverted");
      }
      if (!WritePalettePng(output, width, height, pixels, DemoPalette().data(), 1, error))
        return Fail(error);
      summary = "PNG sheet of 16 x 16 cells of " + std::to_string(font.cellWidth) + " x " +
                std::to_string(font.cellHeight) + " (read back with --sheet 16x16)";
      break;
    }
  }
  // --quiet drops this line only; warnings and errors are still printed.
  if (!a.Has("quiet")) {
    std::printf("%s: %s, %d glyphs with a character\n", output.c_str(), summary.c_str(),
                Glyphs(font, o.charset));
  }
  return 0;
}

}  // namespace glyffont
