// glyffont info: what a font file holds and what is wrong with it.
#include <cstdio>

#include "tools/glyffont/arguments.h"
#include "tools/glyffont/commands.h"
#include "tools/glyffont/font_check.h"
#include "tools/glyffont/input_file.h"

namespace glyffont {

// The format asked for with --format, else the one the file tells; false with a reason.
bool ChooseFormat(const Arguments& a, const std::string& path, uint32_t position,
                  FontFormat& format, std::string& error) {
  // A format given by name is taken as it is and GuessFormat is not asked, so --format also serves
  // a file whose kind cannot be told from path and position.
  if (std::optional<std::string> f = a.Value("format")) {
    std::optional<FontFormat> named = FormatByName(*f);
    if (!named) {
      error = "unknown format '" + *f + "' (blf, bmf or dpf)";
      return false;
    }
    format = *named;
    return true;
  }
  std::optional<FontFormat> guessed = GuessFormat(path, position);
  if (!guessed) {
    error = "cannot tell the format of " + path + ": give --format blf|bmf|dpf";
    return false;
  }
  format = *guessed;
  return true;
}

int InfoCommand(int argc, char** argv) {
  Arguments a;
  std::string error;
  // Parsing begins at index 2, behind the program name and the command word.
  if (!a.Parse(argc, argv, 2, {{"format", true}, {"at", true}}, error)) return UsageError(error);
  if (a.positional().size() != 1) return UsageError("info needs one font file");
  const std::string& path = a.positional()[0];
  long at = 0;
  // The upper bound keeps the position inside a signed 32-bit number, so the casts to uint32_t
  // below lose nothing.
  if (!a.Number("at", 0, 0x7FFFFFFF, at, error)) return UsageError(error);
  // ChooseFormat refuses a wrong name as well, but its failure ends in Fail with exit code 1;
  // tested here, the mistake counts as a wrong command line, exit code 2.
  if (std::optional<std::string> f = a.Value("format"); f && !FormatByName(*f)) {
    return UsageError("unknown format '" + *f + "' (blf, bmf or dpf)");
  }
  // The kind of file is settled before the path goes to ChooseFormat and CheckFontFile.
  if (!IsRegularInput(path, error)) return Fail(error);
  FontFormat format;
  if (!ChooseFormat(a, path, uint32_t(at), format, error)) return Fail(error);
  FontReport report;
  // False means that no report could be made. Faults inside the font come back as report.problems
  // and lead to kExitProblems instead.
  if (!CheckFontFile(path, format, uint32_t(at), report, error)) return Fail(error);
  for (const std::string& line : report.lines)
    std::printf("%s\n", line.c_str());
  for (const std::string& p : report.problems)
    std::printf("problem: %s\n", p.c_str());
  if (report.problems.empty()) {
    std::printf("problems: none\n");
    return 0;
  }
  std::printf("problems: %zu found\n", report.problems.size());
  return kExitProblems;
}

}  // namespace glyffont
