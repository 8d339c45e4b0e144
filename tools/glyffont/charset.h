// Character sets a font is built for: which Unicode character each of the 256 codes of the
// font shows. Code page 437 is the PC's own set (box drawing, blocks, Greek, symbols for
// the control codes); Latin-1 and ASCII map codes to themselves.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace glyffont {

enum class Charset { Cp437, Latin1, Ascii };

// The charset named on the command line ("cp437", "latin1", "ascii").
std::optional<Charset> CharsetByName(const std::string& name);
const char* CharsetName(Charset charset);

// The Unicode characters that show code in the charset, best first (empty when the code is
// not part of it: NUL always, 128-255 in ASCII). Later entries are look-alikes used when a
// font lacks the first one (for example the micro sign for Greek mu).
std::vector<char32_t> CharactersFor(Charset charset, uint8_t code);

// The code that shows character c in the charset, if any.
std::optional<uint8_t> CodeFor(Charset charset, char32_t c);

}  // namespace glyffont
