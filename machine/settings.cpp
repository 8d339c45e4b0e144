#include <glyf/machine/settings.h>

#include <cerrno>
#include <cstdlib>

namespace machine {

namespace {

std::string Env(const char* name, const std::string& fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::string(value) : fallback;
}

}  // namespace

Settings SettingsFromEnvironment() {
  Settings s;
  s.display = Env("GLYF_DISPLAY", s.display);
  s.frames = Env("GLYF_FRAMES", s.frames);
  s.keys = Env("GLYF_KEYS", s.keys);
  s.card = Env("GLYF_CARD", s.card);
  s.scale = std::atoi(Env("GLYF_SCALE", "0").c_str());
  if (s.scale < 0) s.scale = 0;
  return s;
}

std::string ProgramName() {
  return program_invocation_short_name;
}

}  // namespace machine
