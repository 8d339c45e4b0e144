// Command-line arguments of one glyfpic command: positional words and options
// ("--name value", "--name=value", "-o value", or flags), checked against the options the
// command knows.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace glyfpic {

/// An option a command accepts: its name without dashes ("o" for -o) and whether it takes
/// a value.
struct OptionRule {
  const char* name;  ///< the option's name
  bool takesValue;   ///< true when a value follows it
};

/// The parsed words of a command line.
class Arguments {
 public:
  /// Parses argv[first..argc); false with a one-line reason (unknown option, no value).
  bool Parse(int argc, char** argv, int first, const std::vector<OptionRule>& rules,
             std::string& error);
  /// The words that are not options, in order.
  const std::vector<std::string>& positional() const { return positional_; }
  /// True when the option was given.
  bool Has(const std::string& name) const { return values_.count(name) != 0; }
  /// The last value given for the option, if any.
  std::optional<std::string> Value(const std::string& name) const;

 private:
  std::vector<std::string> positional_;
  std::map<std::string, std::vector<std::string>> values_;
};

/// A whole number in [low, high] from text; false when it is not one.
bool ParseNumber(const std::string& text, long low, long high, long& out);

}  // namespace glyfpic
