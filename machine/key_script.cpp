#include <glyf/machine/key_script.h>

#include <cstdio>
#include <cstdlib>

namespace machine {

namespace {

struct NamedKey {
  const char* name;
  uint16_t key;
};

constexpr NamedKey kNamed[] = {
    {"esc", 0x011B},       {"enter", 0x1C0D}, {"space", 0x3920}, {"tab", 0x0F09},
    {"backspace", 0x0E08}, {"comma", 0x332C}, {"up", 0x4800},    {"down", 0x5000},
    {"left", 0x4B00},      {"right", 0x4D00}, {"home", 0x4700},  {"end", 0x4F00},
    {"pgup", 0x4900},      {"pgdn", 0x5100},  {"f1", 0x3B00},    {"f2", 0x3C00},
    {"f3", 0x3D00},        {"f4", 0x3E00},    {"f5", 0x3F00},    {"f6", 0x4000},
    {"f7", 0x4100},        {"f8", 0x4200},    {"f9", 0x4300},    {"f10", 0x4400},
};

// Scan codes of the main block of a US keyboard, for the characters that have one.
uint8_t ScanCodeOf(char c) {
  static const char* const kRows[] = {"1234567890-=", "qwertyuiop[]", "asdfghjkl;'`", "zxcvbnm,./"};
  static const uint8_t kFirst[] = {0x02, 0x10, 0x1E, 0x2C};
  static const char* const kShifted[] = {"!@#$%^&*()_+", "QWERTYUIOP{}", "ASDFGHJKL:\"~",
                                         "ZXCVBNM<>?"};
  for (int r = 0; r < 4; ++r)
    for (int i = 0; kRows[r][i]; ++i)
      if (kRows[r][i] == c || kShifted[r][i] == c) return uint8_t(kFirst[r] + i);
  if (c == '\\' || c == '|') return 0x2B;
  if (c == ' ') return 0x39;
  return 0;
}

// The N of "name*N": decimal digits only, 1 to kMaxRepeat.
std::optional<uint32_t> RepeatCount(std::string_view digits) {
  if (digits.empty() || digits.size() > 8) return std::nullopt;
  uint32_t n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + uint32_t(c - '0');
  }
  if (n < 1 || n > KeyScript::kMaxRepeat) return std::nullopt;
  return n;
}

// The retrace of an `@N` time: decimal digits only, at most 12 of them.
std::optional<uint64_t> RetraceOf(std::string_view digits) {
  if (digits.empty() || digits.size() > 12) return std::nullopt;
  uint64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + uint64_t(c - '0');
  }
  return value;
}

}  // namespace

std::optional<uint16_t> KeyFromName(std::string_view name) {
  for (const NamedKey& k : kNamed)
    if (name == k.name) return k.key;
  if (name.size() == 1 && name[0] > 0x20 && name[0] < 0x7F)
    return uint16_t(ScanCodeOf(name[0]) << 8 | uint8_t(name[0]));
  return std::nullopt;
}

KeyScript::KeyScript(const std::string& script) {
  size_t start = 0;
  while (start <= script.size() && !script.empty()) {
    size_t comma = script.find(',', start);
    std::string name =
        script.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (!name.empty()) {
      uint64_t retrace = 0;
      // "name@N" last: an at sign after the name starts the time ("@" alone is the key).
      if (size_t at = name.find('@', 1); at != std::string::npos) {
        std::optional<uint64_t> time = RetraceOf(std::string_view(name).substr(at + 1));
        if (!time) {
          std::fprintf(stderr, "GLYF_KEYS: bad retrace time in '%s' (a whole number after @)\n",
                       name.c_str());
          std::exit(2);
        }
        retrace = *time;
        name.resize(at);
      }
      uint32_t count = 1;
      // "name*N": a star after the name starts the count ("*" alone is the star key).
      if (size_t star = name.find('*', 1); star != std::string::npos) {
        std::optional<uint32_t> n = RepeatCount(std::string_view(name).substr(star + 1));
        if (!n) {
          std::fprintf(stderr, "GLYF_KEYS: bad repeat count in '%s' (1 to %u)\n", name.c_str(),
                       unsigned(kMaxRepeat));
          std::exit(2);
        }
        count = *n;
        name.resize(star);
      }
      // "name^" releases the key ("^" alone is the caret key).
      const bool release = name.size() > 1 && name.back() == '^';
      if (release) name.pop_back();
      std::optional<uint16_t> key = KeyFromName(name);
      if (!key) {
        std::fprintf(stderr, "GLYF_KEYS: unknown key name '%s'\n", name.c_str());
        std::exit(2);
      }
      keys_.push_back(Entry{*key, count, retrace, !release, true});
    }
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  // A key pressed and released later in the script is held until then.
  for (size_t i = 0; i < keys_.size(); ++i) {
    if (!keys_[i].press) continue;
    for (size_t j = i + 1; j < keys_.size(); ++j) {
      if (keys_[j].key != keys_[i].key) continue;
      if (!keys_[j].press) keys_[i].release = false;
      break;
    }
  }
}

ScriptedKey KeyScript::NextEntry() {
  if (keys_.empty()) return ScriptedKey{};
  Entry& front = keys_.front();
  const ScriptedKey entry{front.key, front.retrace, front.press, front.release};
  if (--front.count == 0) keys_.pop_front();
  return entry;
}

ScriptedKey KeyScript::Front() const {
  if (keys_.empty()) return ScriptedKey{};
  const Entry& front = keys_.front();
  return ScriptedKey{front.key, front.retrace, front.press, front.release};
}

}  // namespace machine
