// The glyffont commands; each takes the whole command line and returns the exit code.
#pragma once

#include <cstdint>
#include <string>

#include "tools/glyffont/arguments.h"
#include "tools/glyffont/cell_source.h"
#include "tools/glyffont/font_builder.h"

namespace glyffont {

int BuildCommand(int argc, char** argv);   // glyffont build SOURCE ...
int InfoCommand(int argc, char** argv);    // glyffont info FILE ...
int RenderCommand(int argc, char** argv);  // glyffont render FILE --text ...
int GridCommand(int argc, char** argv);    // glyffont grid FILE ...
int SourceCommand(int argc, char** argv);  // glyffont source SOURCE ...
int ExportCommand(int argc, char** argv);  // glyffont export FONT OUT.bdf|OUT.psf|OUT.png

// Bitmap sources: --rom WxH and --sheet CxR read; build and source for such a source.
bool ReadCellSourceOptions(const Arguments& a, CellSourceOptions& options, std::string& error);
int BuildCellCommand(const Arguments& a, const BuildOptions& o,
                     const CellSourceOptions& cellOptions, const std::string& output);
int CellSourceCommand(const std::string& path, const CellSourceOptions& cellOptions,
                      Charset charset);

// The format asked for with --format, else the one the file tells; false with a reason.
bool ChooseFormat(const Arguments& a, const std::string& path, uint32_t position,
                  FontFormat& format, std::string& error);

// Prints "glyffont: message" on standard error and returns the error exit code.
int Fail(const std::string& message);
// The same for a command line that cannot be used (an unknown option, a bad value): the
// usage exit code.
int UsageError(const std::string& message);
// Prints "glyffont: warning: message" on standard error.
void Warn(const std::string& message);

constexpr int kExitError = 1;     // the command could not do its work
constexpr int kExitUsage = 2;     // the command line is wrong
constexpr int kExitProblems = 3;  // info found problems in the file

}  // namespace glyffont
