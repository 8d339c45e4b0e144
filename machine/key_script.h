// Scripted keys (GLYF_KEYS): a comma-separated list of key names, each turned into the
// BIOS key word (scan code in the high byte, character in the low byte). An entry may
// repeat its key: `space*500` types space 500 times (kept as one entry and a count).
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
  /// The most times one entry may repeat its key (`name*N`).
  static constexpr uint32_t kMaxRepeat = 10000000;
  // The next scripted key, or Escape once the script is used up.
  uint16_t Next();
  void Push(uint16_t key) { keys_.push_back(Entry{key, 1}); }

 private:
  struct Entry {
    uint16_t key;
    uint32_t count;  // times still to type it, at least 1
  };
  std::deque<Entry> keys_;
};

}  // namespace machine
