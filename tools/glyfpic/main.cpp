// glyfpic: the project's picture tool. It tells what a PCX, BMP or PNG picture holds,
// converts palette pictures between the three, maps truecolour art onto a palette, makes
// the library's sprites and image blocks from pictures and draws them back.
#include <cstdio>
#include <cstring>
#include <string>

#include <glyf/machine/pc.h>
#include <glyf/screen/startup.h>
#include "tools/glyfpic/commands.h"

namespace {

// A raw string printed as it stands, so the line breaks and spacing here are what the user sees.
// The limits, options and exit codes it quotes are carried out in the command functions and must
// be changed together with them.
const char kHelp[] = R"(usage: glyfpic COMMAND ...

  glyfpic info FILE
      Format, size, bits per pixel, palette entries, how the pixels are stored and the
      palette entries the pixels use; what is wrong with the file as "problem:" lines
      (exit code 3).

  glyfpic convert IN OUT
      An 8-bit palette picture (PCX, BMP or PNG, found from its content) written in the
      format OUT's extension names (.pcx, .bmp, .png, in any case); every index and
      palette entry unchanged. Truecolour pictures are refused: map them.

  glyfpic map IN OUT --palette PICTURE [--dither]
      Any picture (truecolour PNG of any kind, 24- or 32-bit BMP, or a palette picture)
      mapped onto the palette of PICTURE: each pixel to the nearest entry, or with
      --dither by Floyd-Steinberg error diffusion. Pixels of alpha below 128 take
      PICTURE's transparent index (or 0), which no other pixel takes.

  glyfpic sprite IN OUT [--transparent N] [--palette-out PICTURE]
      The picture as one sprite of the library (index 0 is transparent). With
      --transparent N (or a PNG that names its transparent index) indices N and 0 are
      swapped in pixels and palette; --palette-out saves that palette as a picture of
      the 256 entries. A sprite holds at most 65,535 bytes and 255 runs a row.

  glyfpic image IN OUT
      The picture as one image block of the library (width, height, the pixels).

  glyfpic show FILE -o OUT --palette PICTURE [--background PICTURE]
      A sprite or image block file drawn back into a picture with PICTURE's palette:
      over the background picture at its top-left corner, or on index 0.

  glyfpic transmap PICTURE --weights R,G,B -o MAP
      A translucency map of 65,536 bytes (row a, then b) from PICTURE's palette,
      narrowed to 6 bits: entry [a][b] is the palette colour nearest to a drawn over b,
      each component (a x w + b x (255 - w)) / 255 for the weights w of 0 to 255.

  glyfpic lightmap PICTURE --target R,G,B -o MAP
      A lighting map of 65,536 bytes from PICTURE's palette: entry [level][c] is the
      palette colour nearest to c moved toward the target colour (0 to 255 a component,
      narrowed as the palette is) by (255 - level) / 255: level 255 is c itself.

  glyfpic --help

  Exit codes: 0 done, 1 the work failed, 2 a wrong command line, 3 info found problems.
  Outputs are written under a temporary name and renamed into place; a name that is a
  folder, a device or a FIFO is refused.
)";

}  // namespace

int main(int argc, char** argv) {
  // argv[1] is read from here on, so a command line without arguments has to end first; with argc
  // 1 it is a null pointer, which strcmp must not get.
  if (argc < 2) return glyfpic::UsageError("no command given (see glyfpic --help)");
  // Help is answered before the emulated PC is set up, since it needs none of it. Only the first
  // argument is looked at, so --help after a command name goes to that command's own parsing.
  if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0 ||
      std::strcmp(argv[1], "help") == 0) {
    std::fputs(kHelp, stdout);
    return 0;
  }
  // The library runs on the emulated PC; the tool shows nothing on its display.
  machine::Settings settings;
  settings.display = "none";
  // The order matters: the machine is reset with these settings first, then the library starts on
  // it, and only then does a command run, because commands allocate surfaces and blocks in the
  // emulated PC's memory.
  machine::Reset(settings);
  glyf::LibraryStartup();

  // A std::string, so that the == tests below compare the text; on the char pointer they would
  // compare addresses.
  const std::string command = argv[1];
  // Each command gets the whole command line, its own name still at argv[1], and its return value
  // becomes the exit code of the program.
  if (command == "info") return glyfpic::InfoCommand(argc, argv);
  if (command == "convert") return glyfpic::ConvertCommand(argc, argv);
  if (command == "map") return glyfpic::MapCommand(argc, argv);
  if (command == "sprite") return glyfpic::SpriteCommand(argc, argv);
  if (command == "image") return glyfpic::ImageCommand(argc, argv);
  if (command == "show") return glyfpic::ShowCommand(argc, argv);
  if (command == "transmap") return glyfpic::TransmapCommand(argc, argv);
  if (command == "lightmap") return glyfpic::LightmapCommand(argc, argv);
  // Reached only when no name matched; names are compared in full and case matters.
  return glyfpic::UsageError("unknown command '" + command + "' (see glyfpic --help)");
}
