// Command-line arguments of one glyffont command: positional words and options
// ("--name value", "--name=value", "-o value", or flags without a value), checked against
// the options the command knows.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace glyffont {

struct OptionRule {
  const char* name;  // without the dashes; "o" for -o
  bool takesValue;
};

class Arguments {
 public:
  // Parses argv[first..argc); false with a one-line reason (unknown option, missing value).
  bool Parse(int argc, char** argv, int first, const std::vector<OptionRule>& rules,
             std::string& error);

  const std::vector<std::string>& positional() const { return positional_; }
  bool Has(const std::string& name) const { return values_.count(name) != 0; }
  // The last value given for the option, if any.
  std::optional<std::string> Value(const std::string& name) const;
  // Every value given for a repeatable option, in order.
  std::vector<std::string> Values(const std::string& name) const;

  // A whole number in [low, high] for the option, or fallback when it is absent; false with
  // a reason when it is not such a number.
  bool Number(const std::string& name, long low, long high, long& out, std::string& error) const;

 private:
  std::vector<std::string> positional_;
  std::map<std::string, std::vector<std::string>> values_;
};

// A whole number in [low, high] from text; false when it is not one.
bool ParseNumber(const std::string& text, long low, long high, long& out);

}  // namespace glyffont
