// glyffont: the project's font tool. It builds BLF, BMF and DPF font files from TrueType,
// OpenType, PCF, BDF and Windows FON fonts, console fonts, ROM dumps and glyph sheets, tells what a
// font file holds and what is wrong with it, and draws text or the whole set of 256 codes to PNG
// pictures with the library's own fonts.
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string>

#include <glyf/machine/pc.h>
#include <glyf/screen/startup.h>
#include "tools/glyffont/commands.h"
#include "tools/glyffont/output_file.h"

namespace glyffont {

// Prints one line to stderr, which keeps stdout for reports and help, and hands back kExitError so
// that a caller can end with "return Fail(error)".
int Fail(const std::string& message) {
  std::fprintf(stderr, "glyffont: %s\n", message.c_str());
  return kExitError;
}

// Prints through Fail but drops its result, because a wrong command line has its own exit code.
// Commands choose between the two by cause: bad options come here, while a file that cannot be
// read or written goes to Fail.
int UsageError(const std::string& message) {
  Fail(message);
  return kExitUsage;
}

// Returns nothing, since the work goes on and the exit code is not touched. OpenPicture uses it
// for font problems that still allow a picture to be drawn.
void Warn(const std::string& message) {
  std::fprintf(stderr, "glyffont: warning: %s\n", message.c_str());
}

}  // namespace glyffont

namespace {

// A raw string, so the \n in the render section reaches the user as a backslash and an n, the two
// characters TextToLines accepts as a line break. A comment placed inside the literal would be
// printed. Defaults and ranges named here are held again in the commands, for example scale 1 in
// Picture and the three colour sets in OpenPicture, so a change there needs the same change in
// this text.
const char kHelp[] = R"(usage: glyffont COMMAND ...

  glyffont build SOURCE --size PX -o FILE [options]
      Makes a BLF, BMF or DPF font (by FILE's extension or --format) from a TrueType,
      OpenType, PCF or BDF font (.pcf.gz too) or a Windows .fon (all through FreeType),
      for the 256 codes of a character set. Bitmap sources, whose cells are taken pixel
      for pixel (no --size needed; BLF ink in the highest level, BMF ink in --colour):
        a PSF1 or PSF2 console font (.psf.gz too), placed by its Unicode table (without
        one, glyph i at code i); a raw ROM dump of 2048, 3584 or 4096 bytes (8 x 8,
        8 x 14, 8 x 16 cells); a PNG glyph sheet (palette or grey; PCX and BMP too)
        --rom WxH              read SOURCE as a raw dump of WxH cells
        --sheet CxR            read SOURCE as a picture of C columns x R rows of cells
                               (the cell: its size divided by the grid; glyph i at code
                               i; ink: every pixel unlike the top-left one)
        --format blf|bmf|dpf   the kind of font to write
        --size PX              pixels per em; for a bitmap font the height of a strike
        --charset SET          cp437 (default: the PC set with box drawing and blocks,
                               looked up by Unicode), latin1 or ascii
        --fallback SOURCE      another font for codes SOURCE lacks (repeatable)
        --ascent N --descent N rows of the character cell above and below the baseline
                               (default: the font's own, grown to where ink reaches)
        --boxes drawn|source   box drawing and blocks (B0h-DFh) drawn from strokes that
                               join in every cell (default), or the source's own glyphs
                               (a pixel-exact outline font); bitmap faces keep their own
      BLF (anti-aliased sprites in palette colours):
        --levels A,B,C         palette indices of the grey levels, faintest first
                               (default 253,254,255)
        --shadow | --outline   a drop shadow or a one-pixel outline ...
        --edge-colour N        ... in palette index N (default 252)
      BMF (one byte per pixel, drawn through the font's colour map):
        --style plain|bevel|3d plain: one colour; bevel: 3 highlight on top/left edges,
                               2 body, 1 shadow on bottom/right edges; 3d: face 2 with a
                               highlight 3 and a diagonal extrusion 1
        --colour N             the pixel value of the plain style (default 1)
        --depth N              extrusion of the 3d style in pixels (default 3)
      DPF (fixed cell, one bit per pixel):
        --cell WxH             the cell (default: the widest glyph by the font's height);
                               outline glyphs wider than the cell are squeezed into it,
                               source box drawing (--boxes source) fitted to its width
        --first N --count N    the run of codes stored (default 0 and 256)
        --align left|centre    where narrower glyphs sit in the cell (default centre)
        --quiet                no summary line

  glyffont info FILE [--format blf|bmf|dpf] [--at POS]
      Format, tables, glyph data size, codes covered and every problem found (offsets
      past the glyph data, sprites that do not parse, data cut short) of the font record
      at byte POS (default 0). Exit code 3 when problems are found.

  glyffont render FILE --text TEXT -o OUT.png [picture options]
      Draws TEXT (UTF-8, shown through the code page 437 set; each line at most 255
      characters; \n starts a new line) with the library's font.

  glyffont grid FILE -o OUT.png [picture options]
      Draws all 256 codes in a 16 x 16 grid, code 0 at the top left, rows of 16 codes.

    picture options:
        --format blf|bmf|dpf --at POS   as for info
        --palette demo|FILE    the demos' colours (default), or 768 bytes of 6-bit DAC
                               values
        --colours 1|2|3        BMF: the demos' colour set (pixel values 1-3 drawn in
                               entries 1-3, 4-6 or 7-9; default 1)
        --colour N             DPF and one-colour BMF: the colour of pixel value 1
                               (default 15 for DPF)
        --background N         palette index behind the text (default 0)
        --scale N              magnify each pixel N times (default 1)
        --no-lines             grid: no lines between the cells

  glyffont export FONT OUT.bdf|OUT.psf|OUT.png [--format blf|bmf|dpf] [--at POS]
      Writes one of our fonts for other tools, as the library draws it:
        OUT.bdf   BDF 2.1, codes mapped to Unicode (--charset, default cp437); every
                  glyph the full cell height, hanging from the baseline at --ascent N
                  rows (default: one row below the bottom of 'H's ink)
        OUT.psf   PSF2 for the Linux console with a Unicode table, glyph i at code i,
                  cells padded to the widest glyph
        OUT.png   a sheet of all 256 codes, 16 x 16 cells without gaps, in the demos'
                  colours on palette index 0; build reads it back with --sheet 16x16
      BDF and PSF are one bit per pixel: a font's pixel values are levels in rising
      order, and those from half way to the highest are ink. A DPF's blank cells other
      than spaces are left out of the BDF and the Unicode table.

  glyffont source SOURCE [--size PX] [--charset SET] [--rom WxH | --sheet CxR]
      What a source font offers: family, strikes, metrics, codes of the set it covers
      (a bitmap source: its kind, cell, glyphs and Unicode table).

  glyffont --help

  Exit codes: 0 done, 1 the work failed, 2 a wrong command line, 3 info found problems.
)";

}  // namespace

namespace {

// Answers help first, then sets up the emulated machine and the library, then passes control to
// one command and returns its exit code. Each command gets the whole argc and argv and parses them
// itself.
int Run(int argc, char** argv) {
  // This test must come first because the lines below read argv[1], which is a null pointer when
  // the program is started without arguments.
  if (argc < 2) return glyffont::UsageError("no command given (see glyffont --help)");
  // Help is answered before the machine and the library are started, so it does not depend on
  // either.
  if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0 ||
      std::strcmp(argv[1], "help") == 0) {
    // fputs writes the text as it stands, without a format pass and without adding a newline; the
    // literal ends with its own.
    std::fputs(kHelp, stdout);
    return 0;
  }
  // The library runs on the emulated PC (started before main from the environment's
  // settings); the tool needs none of them and shows nothing on its display.
  machine::Settings settings;
  // Has to be set before Reset, which receives the settings.
  settings.display = "none";
  // The machine is reset with these settings before LibraryStartup, because the library runs on
  // it.
  machine::Reset(settings);
  glyf::LibraryStartup();
  // Installed before a command is chosen, so the exit procedure is in place before the first
  // temporary output file can be made. It saves the ExitProc it finds at this moment and passes
  // control on to that one at the end.
  glyffont::InstallOutputCleanup();

  // Copied into a std::string so that == compares the text; between argv[1] and a literal it would
  // compare two addresses.
  const std::string command = argv[1];
  if (command == "build") return glyffont::BuildCommand(argc, argv);
  if (command == "info") return glyffont::InfoCommand(argc, argv);
  if (command == "render") return glyffont::RenderCommand(argc, argv);
  if (command == "grid") return glyffont::GridCommand(argc, argv);
  if (command == "source") return glyffont::SourceCommand(argc, argv);
  if (command == "export") return glyffont::ExportCommand(argc, argv);
  // Reached when no name matched. The comparison is exact, so "Build" or "rend" ends here with
  // exit code 2.
  return glyffont::UsageError("unknown command '" + command + "' (see glyffont --help)");
}

}  // namespace

// No exception leaves the tool: whatever escapes a command becomes one line and exit 1.
int main(int argc, char** argv) {
  // Catching here also guarantees that the stack is unwound: for an exception nobody catches, C++
  // leaves it open whether destructors run. With it, an OutputFile in a command removes its
  // temporary file and a Picture destroys its font and screen before the message is printed.
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    // Stands before the std::exception handler because bad_alloc derives from it and handlers are
    // tried in order; placed second, it would not be reached. The fixed text replaces the
    // library's own wording, which differs between implementations.
    return glyffont::Fail("out of memory");
  } catch (const std::exception& e) {
    // The exception's own text becomes the message, so code that throws should give a what() that
    // reads well after "glyffont: ".
    return glyffont::Fail(e.what());
  } catch (...) {
    // Takes thrown values that do not derive from std::exception. They offer no text to print, so
    // the message is a general one.
    return glyffont::Fail("an unexpected error");
  }
}
