// The command line of a glyfpic command, parsed by the tools' shared parser.
#pragma once

#include "tools/common/arguments.h"

namespace glyfpic {

using glyftool::OptionRule;

/// The parsed words of a glyfpic command line; messages name glyfpic.
class Arguments : public glyftool::Arguments {
 public:
  Arguments() : glyftool::Arguments("glyfpic", false, false) {}
};

/// A whole number in [low, high] from decimal text; false when it
/// is not one.
inline bool ParseNumber(const std::string& text, long low, long high, long& out) {
  return glyftool::ParseNumber(text, low, high, out, false);
}

}  // namespace glyfpic
