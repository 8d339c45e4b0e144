// Scripted keys (GLYF_KEYS): a comma-separated list of key names, each turned into the
// BIOS key word (scan code in the high byte, character in the low byte). An entry may
// repeat its key: `space*500` types space 500 times (kept as one entry and a count). An
// entry may carry a time in retraces, `space@70` or `space*3@70`: its key is not ready
// before that retrace; an entry without one is ready at once. `space^` releases space: a
// key released later in the script is held until then (repeats of it while held send
// make codes only, as a held key repeats); any other key is pressed and released.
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

/// A scripted key and the retrace from which it is ready (0: at once).
struct ScriptedKey {
  uint16_t key = kKeyEscape;  ///< the BIOS key word
  uint64_t retrace = 0;       ///< ready from this retrace on
  bool press = true;          ///< the key goes down (and to the BIOS); false for `name^`
  bool release = true;        ///< the key comes up after it
};

class KeyScript {
 public:
  KeyScript() = default;
  // Parses the script; an unknown name ends the program with a one-line error.
  explicit KeyScript(const std::string& script);
  bool Empty() const { return keys_.empty(); }
  /// The most times one entry may repeat its key (`name*N`).
  static constexpr uint32_t kMaxRepeat = 10000000;
  // The next scripted key, or Escape once the script is used up.
  uint16_t Next() { return NextEntry().key; }
  /// The next scripted key with its time, or Escape (ready at once) once the script is used
  /// up.
  ScriptedKey NextEntry();
  /// The entry NextEntry would give, without taking it.
  ScriptedKey Front() const;
  void Push(uint16_t key, uint64_t retrace = 0) {
    keys_.push_back(Entry{key, 1, retrace, true, true});
  }

 private:
  struct Entry {
    uint16_t key;
    uint32_t count;    // times still to type it, at least 1
    uint64_t retrace;  // ready from this retrace on
    bool press;        // false for a release alone
    bool release;      // false for a key held until a later release
  };
  std::deque<Entry> keys_;
};

}  // namespace machine
