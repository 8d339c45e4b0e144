/*
 * Builds the machine's Settings from environment variables, with a default standing in for one
 * that is unset or empty. Choices are compared with fixed words, numbers go through strict digit
 * parsers, and the card name and the scripts are tried on their own lookup or parser. A refused
 * value goes to RejectSetting, which does not return, so the lines after a check can rely on it.
 * The number parsers only return nothing and leave the message to their caller.
 */
#include <glyf/machine/settings.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <glyf/machine/card_profiles.h>
#include <glyf/machine/key_script.h>
#include <glyf/machine/mouse_script.h>

#if defined(__EMSCRIPTEN__)
#include <glyf/machine/display/canvas_page.h>
#endif

namespace machine {

namespace {

std::string Env(const char* name, const std::string& fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::string(value) : fallback;
}

}  // namespace

std::optional<uint32_t> MemoryMiBFromText(const std::string& text) {
  // Four characters are enough for 3072 and keep the sum at 9999 or less, so it cannot overflow; a
  // padded 00064 is refused for its length.
  if (text.empty() || text.size() > 4) return std::nullopt;
  uint32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + uint32_t(c - '0');
  }
  if (value < 1 || value > kMaxMemoryMiB) return std::nullopt;
  return value;
}

std::optional<int64_t> WholeNumberFromText(const std::string& text, int64_t low, int64_t high) {
  if (text.empty() || text.size() > 18) return std::nullopt;
  int64_t value = 0;  // 18 digits at most: no overflow, also where long has 32 bits
  for (char c : text) {
    // A minus sign is refused here, so a negative low never lets a negative number in.
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < low || value > high) return std::nullopt;
  return value;
}

void RejectSetting(const char* name, const std::string& value, const std::string& allowed) {
  std::fprintf(stderr, "%s: bad value '%s' (%s)\n", name, value.c_str(), allowed.c_str());
  std::exit(2);
}

Settings SettingsFromEnvironment() {
  Settings s;
  s.display = Env("GLYF_DISPLAY", s.display);
  if (!s.display.empty() && s.display != "window" && s.display != "png" && s.display != "none")
    RejectSetting("GLYF_DISPLAY", s.display, "window, png or none");
  s.frames = Env("GLYF_FRAMES", s.frames);
  s.keys = Env("GLYF_KEYS", s.keys);
  KeyScript{s.keys};  // an entry that names no key ends the program here, at start
  const std::string framesAt = Env("GLYF_FRAMES_AT", "keys");
  if (framesAt != "keys" && framesAt != "retrace")
    RejectSetting("GLYF_FRAMES_AT", framesAt, "keys or retrace");
  s.framesAtRetrace = framesAt == "retrace";
  s.card = Env("GLYF_CARD", s.card);
  // Only the name is kept; InstallVideo looks the profile up again.
  if (!FindCardProfile(s.card)) RejectSetting("GLYF_CARD", s.card, CardProfileNames());
  if (const std::string scale = Env("GLYF_SCALE", ""); !scale.empty()) {
    // 0 is refused although it is the field's default: fitting the screen is reached only by
    // leaving the variable unset or empty.
    std::optional<int64_t> factor = WholeNumberFromText(scale, 1, kMaxScale);
    if (!factor) RejectSetting("GLYF_SCALE", scale, "a whole number from 1 to 1000000");
    s.scale = int(*factor);
  }
  if (const char* memory = std::getenv("GLYF_MEMORY"); memory && *memory) {
    std::optional<uint32_t> mib = MemoryMiBFromText(memory);
    if (!mib)
      RejectSetting("GLYF_MEMORY", memory, "whole MiB from 1 to " + std::to_string(kMaxMemoryMiB));
    s.memoryMiB = *mib;
  }
  s.mouse = Env("GLYF_MOUSE", "");
  // Empty and "none" skip the parser; any other text is parsed only as a test, and s.mouse keeps
  // the text itself.
  if (std::string error; !s.mouse.empty() && s.mouse != "none" && !ParseMouseScript(s.mouse, error))
    RejectSetting("GLYF_MOUSE", s.mouse,
                  "none, or move:X,Y, down:B and up:B (B left, right or middle), each may take @N, "
                  "separated by ;");
  const std::string cursor = Env("GLYF_CURSOR", "off");
  if (cursor != "on" && cursor != "off") RejectSetting("GLYF_CURSOR", cursor, "on or off");
  s.cursor = cursor == "on";
  return s;
}

std::string ProgramName() {
#if defined(__EMSCRIPTEN__)
  return page::ProgramName();  // a page has no process name: its script gives the program's
#else
  return program_invocation_short_name;
#endif
}

}  // namespace machine
