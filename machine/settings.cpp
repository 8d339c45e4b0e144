#include <glyf/machine/settings.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace machine {

namespace {

std::string Env(const char* name, const std::string& fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::string(value) : fallback;
}

}  // namespace

std::optional<uint32_t> MemoryMiBFromText(const std::string& text) {
  if (text.empty() || text.size() > 4) return std::nullopt;
  uint32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + uint32_t(c - '0');
  }
  if (value < 1 || value > kMaxMemoryMiB) return std::nullopt;
  return value;
}

Settings SettingsFromEnvironment() {
  Settings s;
  s.display = Env("GLYF_DISPLAY", s.display);
  s.frames = Env("GLYF_FRAMES", s.frames);
  s.keys = Env("GLYF_KEYS", s.keys);
  const std::string framesAt = Env("GLYF_FRAMES_AT", "keys");
  if (framesAt != "keys" && framesAt != "retrace") {
    std::fprintf(stderr, "GLYF_FRAMES_AT: unknown value '%s' (keys or retrace)\n",
                 framesAt.c_str());
    std::exit(2);
  }
  s.framesAtRetrace = framesAt == "retrace";
  s.card = Env("GLYF_CARD", s.card);
  s.scale = std::atoi(Env("GLYF_SCALE", "0").c_str());
  if (s.scale < 0) s.scale = 0;
  if (const char* memory = std::getenv("GLYF_MEMORY"); memory && *memory) {
    std::optional<uint32_t> mib = MemoryMiBFromText(memory);
    if (!mib) {
      std::fprintf(stderr, "GLYF_MEMORY: bad value '%s' (whole MiB from 1 to %u)\n", memory,
                   unsigned(kMaxMemoryMiB));
      std::exit(2);
    }
    s.memoryMiB = *mib;
  }
  return s;
}

std::string ProgramName() {
  return program_invocation_short_name;
}

}  // namespace machine
