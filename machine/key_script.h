// Scripted keys (GLYF_KEYS): a comma-separated list of key names, each turned into the
// BIOS key word (scan code in the high byte, character in the low byte).
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace machine {

constexpr uint16_t kKeyEscape = 0x011B;

// The BIOS key of a name: esc, enter, space, tab, backspace, comma, up, down, left, right,
// home, end, pgup, pgdn, f1..f10, or a single printable character.
std::optional<uint16_t> KeyFromName(std::string_view name);

class KeyScript {
 public:
  KeyScript() = default;
  // Parses the script; an unknown name ends the program with a one-line error.
  explicit KeyScript(const std::string& script);
  bool Empty() const { return keys_.empty(); }
  // The next scripted key, or Escape once the script is used up.
  uint16_t Next();
  void Push(uint16_t key) { keys_.push_back(key); }

 private:
  std::deque<uint16_t> keys_;
};

}  // namespace machine
