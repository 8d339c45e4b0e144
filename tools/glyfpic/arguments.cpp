/*
 * Splits a command line into positional words and option values. Parse checks each option against
 * the rules and appends to positional_ and values_, which Value then reads.
 */
#include "tools/glyfpic/arguments.h"

#include <charconv>

namespace glyfpic {

bool ParseNumber(const std::string& text, long low, long high, long& out) {
  long v = 0;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, v);
  // The whole text must be used up, so "12a" fails, as does a number too big for long; out is left
  // untouched on failure.
  if (text.empty() || ec != std::errc() || p != end || v < low || v > high) return false;
  out = v;
  return true;
}

bool Arguments::Parse(int argc, char** argv, int first, const std::vector<OptionRule>& rules,
                      std::string& error) {
  for (int i = first; i < argc; ++i) {
    const std::string a = argv[i];
    // A lone "-" and an empty word count as positional.
    if (a.size() < 2 || a[0] != '-') {
      positional_.push_back(a);
      continue;
    }
    std::string name = a[1] == '-' ? a.substr(2) : a.substr(1);
    std::optional<std::string> inlineValue;
    // Cuts at the first '=', so a value may itself contain one.
    if (size_t eq = name.find('='); eq != std::string::npos) {
      inlineValue = name.substr(eq + 1);
      name = name.substr(0, eq);
    }
    const OptionRule* option = nullptr;
    for (const OptionRule& rule : rules)
      if (name == rule.name) option = &rule;
    if (!option) {
      error = "unknown option " + a + " (see glyfpic --help)";
      return false;
    }
    if (!option->takesValue) {
      if (inlineValue) {
        error = "option --" + name + " takes no value";
        return false;
      }
      values_[name].push_back("");
    } else if (inlineValue) {
      values_[name].push_back(*inlineValue);
    } else if (i + 1 < argc) {
      // The next word is taken as it is, even if it starts with a dash.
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
  // When an option is repeated, the last value wins.
  return it->second.back();
}

}  // namespace glyfpic
