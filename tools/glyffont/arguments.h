// The command line of a glyffont command, parsed by the tools' shared parser.
#pragma once

#include "tools/common/arguments.h"

namespace glyffont {

using glyftool::OptionRule;

/// The parsed words of a glyffont command line; messages name glyffont.
class Arguments : public glyftool::Arguments {
 public:
  Arguments() : glyftool::Arguments("glyffont", true, true) {}
};

/// A whole number in [low, high] from decimal or 0x-prefixed hexadecimal text; false when it
/// is not one.
inline bool ParseNumber(const std::string& text, long low, long high, long& out) {
  return glyftool::ParseNumber(text, low, high, out, true);
}

}  // namespace glyffont
