/*
 * Sorts a command line into positional words and option values, then answers lookups by option
 * name. Parse has to run first, since the lookups read the map it fills; when it fails, the words
 * before the bad one stay stored. Number joins Value and ParseNumber.
 */
#include "tools/common/arguments.h"

#include <charconv>

namespace glyftool {

bool ParseNumber(const std::string& text, long low, long high, long& out, bool hex) {
  long v = 0;
  const char* end = text.data() + text.size();
  int base = 10;
  const char* begin = text.data();
  if (hex && text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    begin += 2;
  }
  // from_chars stops at the first character that is no digit, so "12x" fails on p != end, and
  // overflow is reported in ec. `out` is written only on success.
  auto [p, ec] = std::from_chars(begin, end, v, base);
  if (ec != std::errc() || p != end || text.empty() || v < low || v > high) return false;
  out = v;
  return true;
}

bool Arguments::Parse(int argc, char** argv, int first, const std::vector<OptionRule>& rules,
                      std::string& error) {
  for (int i = first; i < argc; ++i) {
    std::string a = argv[i];
    // A lone "-" is too short to be an option and counts as a word.
    if (a.size() < 2 || a[0] != '-' || (dashDashIsWord_ && a == "--")) {
      positional_.push_back(a);
      continue;
    }
    std::string name = a[1] == '-' ? a.substr(2) : a.substr(1);
    std::optional<std::string> inlineValue;
    // Only the first '=' splits, so "--a=b=c" gives a the value "b=c".
    if (size_t eq = name.find('='); eq != std::string::npos) {
      inlineValue = name.substr(eq + 1);
      name = name.substr(0, eq);
    }
    const OptionRule* option = nullptr;
    for (const OptionRule& rule : rules) {
      if (name == rule.name) option = &rule;
    }
    if (!option) {
      error = "unknown option " + a + " (see " + program_ + " --help)";
      return false;
    }
    if (!option->takesValue) {
      if (inlineValue) {
        error = "option --" + name + " takes no value";
        return false;
      }
      // The empty entry makes Has true for a flag.
      values_[name].push_back("");
      continue;
    }
    if (inlineValue) {
      values_[name].push_back(*inlineValue);
    } else if (i + 1 < argc) {
      // The next word is taken unchecked, so a value may begin with a dash, such as -5.
      values_[name].push_back(argv[++i]);
    } else {
      error = "option " + a + " needs a value";
      return false;
    }
  }
  return true;
}

std::optional<std::string> Arguments::Value(const std::string& name) const {
  auto it = values_.find(name);
  if (it == values_.end() || it->second.empty()) return std::nullopt;
  return it->second.back();
}

std::vector<std::string> Arguments::Values(const std::string& name) const {
  auto it = values_.find(name);
  return it == values_.end() ? std::vector<std::string>{} : it->second;
}

bool Arguments::Number(const std::string& name, long low, long high, long& out,
                       std::string& error) const {
  std::optional<std::string> v = Value(name);
  if (!v) return true;
  if (!ParseNumber(*v, low, high, out, hex_)) {
    error = "--" + name + " needs a whole number from " + std::to_string(low) + " to " +
            std::to_string(high) + ", not '" + *v + "'";
    return false;
  }
  return true;
}

}  // namespace glyftool
