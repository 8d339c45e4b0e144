// The glyfpic commands; each takes the whole command line and returns the exit code.
#pragma once

#include <string>
#include <vector>

#include <glyf/images/picture.h>
#include <glyf/screen/screen.h>
#include "tools/glyfpic/arguments.h"

namespace glyfpic {

int InfoCommand(int argc, char** argv);      ///< glyfpic info FILE
int ConvertCommand(int argc, char** argv);   ///< glyfpic convert IN OUT
int MapCommand(int argc, char** argv);       ///< glyfpic map IN OUT --palette PICTURE
int SpriteCommand(int argc, char** argv);    ///< glyfpic sprite IN OUT [--transparent N]
int ImageCommand(int argc, char** argv);     ///< glyfpic image IN OUT
int ShowCommand(int argc, char** argv);      ///< glyfpic show FILE -o OUT --palette PICTURE
int TransmapCommand(int argc, char** argv);  ///< glyfpic transmap PICTURE --weights R,G,B -o MAP
int LightmapCommand(int argc, char** argv);  ///< glyfpic lightmap PICTURE --target R,G,B -o MAP

constexpr int kExitError = 1;     ///< the command could not do its work
constexpr int kExitUsage = 2;     ///< the command line is wrong
constexpr int kExitProblems = 3;  ///< info found problems in the file

/// Prints "glyfpic: message" on standard error; returns kExitError.
int Fail(const std::string& message);
/// Prints "glyfpic: message" on standard error; returns kExitUsage.
int UsageError(const std::string& message);
/// Prints "glyfpic: message" on standard output (what the tool did that the user should
/// know).
void Note(const std::string& message);

/// Parses the command's words after its name; false (the usage message printed) when they
/// do not fit: wanted positional words, rules for the options.
bool ParseCommand(int argc, char** argv, size_t positional, const std::vector<OptionRule>& rules,
                  Arguments& a, int& exitCode);

/// Loads a palette picture into an empty surface; false (message printed) on failure.
bool LoadInput(const std::string& path, glyf::Screen& surface, glyf::PicturePalette& palette,
               int& exitCode);

/// Checks that an output name's extension names a picture format; usage error otherwise.
bool CheckPictureOutput(const std::string& path, int& exitCode);

/// Saves a surface as a picture; false (message printed) on failure.
bool SaveOutput(const std::string& path, glyf::Screen& surface, const glyf::PicturePalette& palette,
                int& exitCode);

/// Writes bytes as a file through a temporary one; false (message printed) on failure.
bool WriteOutput(const std::string& path, const std::vector<uint8_t>& bytes, int& exitCode);

}  // namespace glyfpic
