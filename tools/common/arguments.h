// Command-line arguments of one tool command: positional words and options ("--name value",
// "--name=value", "-o value", or flags without a value), checked against the options the
// command knows.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace glyftool {

/// An option a command accepts: its name without dashes ("o" for -o) and whether it takes
/// a value.
struct OptionRule {
  const char* name;  ///< the option's name
  bool takesValue;   ///< true when a value follows it
};

/// The parsed words of a command line.
class Arguments {
 public:
  /// Arguments of a command of the tool `program`, which the messages name; `hexNumbers`
  /// lets Number read 0x-prefixed hexadecimal too, `dashDashIsWord` takes a lone "--" as a
  /// positional word (else it is an unknown option).
  Arguments(const char* program, bool hexNumbers, bool dashDashIsWord)
      : program_(program), hex_(hexNumbers), dashDashIsWord_(dashDashIsWord) {}

  /// Parses argv[first..argc); false with a one-line reason (unknown option, missing value).
  bool Parse(int argc, char** argv, int first, const std::vector<OptionRule>& rules,
             std::string& error);
  /// The words that are not options, in order.
  const std::vector<std::string>& positional() const { return positional_; }
  /// True when the option was given.
  bool Has(const std::string& name) const { return values_.count(name) != 0; }
  /// The last value given for the option, if any.
  std::optional<std::string> Value(const std::string& name) const;
  /// Every value given for a repeatable option, in order.
  std::vector<std::string> Values(const std::string& name) const;
  /// A whole number in [low, high] for the option, `out` left alone when it is absent;
  /// false with a reason when it is not such a number.
  bool Number(const std::string& name, long low, long high, long& out, std::string& error) const;

 private:
  const char* program_;
  bool hex_;
  bool dashDashIsWord_;
  std::vector<std::string> positional_;
  std::map<std::string, std::vector<std::string>> values_;
};

/// A whole number in [low, high] from decimal text, or with `hex` also 0x-prefixed
/// hexadecimal; false when it is not one.
bool ParseNumber(const std::string& text, long low, long high, long& out, bool hex);

}  // namespace glyftool
