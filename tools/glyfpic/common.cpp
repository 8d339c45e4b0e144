// What the commands share: messages, the command line, loading and saving with the
// library's reasons turned into one-line messages.
#include <cstdio>

#include <glyf/images/picture_file.h>
#include "tools/glyfpic/commands.h"

namespace glyfpic {

// Returning the exit code lets a caller print and set its result in one statement.
int Fail(const std::string& message) {
  std::fprintf(stderr, "glyfpic: %s\n", message.c_str());
  return kExitError;
}

int UsageError(const std::string& message) {
  std::fprintf(stderr, "glyfpic: %s\n", message.c_str());
  return kExitUsage;
}

void Note(const std::string& message) {
  std::printf("glyfpic: %s\n", message.c_str());
  // Flushed at once so that notes keep their place among the unbuffered messages on standard error
  // when output goes to a file.
  std::fflush(stdout);
}

bool ParseCommand(int argc, char** argv, size_t positional, const std::vector<OptionRule>& rules,
                  Arguments& a, int& exitCode) {
  std::string error;
  // Parsing starts at word 2, after the program and command names, so the caller must already have
  // made sure that argv[1] exists. exitCode is written only on failure.
  if (!a.Parse(argc, argv, 2, rules, error)) {
    exitCode = UsageError(error);
    return false;
  }
  if (a.positional().size() != positional) {
    exitCode = UsageError(std::string(argv[1]) + " takes " + std::to_string(positional) +
                          (positional == 1 ? " file" : " files") + " (see glyfpic --help)");
    return false;
  }
  return true;
}

bool LoadInput(const std::string& path, glyf::Screen& surface, glyf::PicturePalette& palette,
               int& exitCode) {
  glyf::PictureResult r = glyf::LoadPicture(path, surface, palette);
  if (r) return true;
  std::string message = path + ": " + r.reason;
  // The hint hangs on the wording of the library's reason; if that phrase changes, the message
  // still appears but without the suggestion.
  if (r.reason.find("map it onto a palette") != std::string::npos)
    message += " (glyfpic map IN OUT --palette PICTURE)";
  exitCode = Fail(message);
  return false;
}

// Looks at the name alone, so a command can call it before loading anything, as convert does.
bool CheckPictureOutput(const std::string& path, int& exitCode) {
  const glyf::PictureFormat format = glyf::PictureFormatFromName(path);
  if (format != glyf::PictureFormat::Unknown) return true;
  exitCode =
      UsageError("cannot tell the format of " + path + " from its extension (.pcx, .bmp or .png)");
  return false;
}

bool SaveOutput(const std::string& path, glyf::Screen& surface, const glyf::PicturePalette& palette,
                int& exitCode) {
  glyf::PictureResult r = glyf::SavePicture(path, surface, palette);
  if (r) return true;
  // A failed save is a work error with exit code 1, unlike an unknown extension, which is a usage
  // error with 2.
  exitCode = Fail(path + ": " + r.reason);
  return false;
}

// Takes finished bytes, so a command builds its whole output in memory before the file is touched.
bool WriteOutput(const std::string& path, const std::vector<uint8_t>& bytes, int& exitCode) {
  glyf::PictureResult r = glyf::WriteFileAtomically(path, bytes.data(), bytes.size());
  if (r) return true;
  exitCode = Fail(path + ": " + r.reason);
  return false;
}

}  // namespace glyfpic
