// Settings of the emulated PC, read once from the environment when the machine starts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace machine {

/// Extended memory of the emulated PC when GLYF_MEMORY is not set, in MiB.
constexpr uint32_t kDefaultMemoryMiB = 64;
/// The most extended memory GLYF_MEMORY may ask for, in MiB (below the frame buffer's
/// linear address).
constexpr uint32_t kMaxMemoryMiB = 3072;

/// GLYF_MEMORY's value as whole MiB from 1 to kMaxMemoryMiB; nothing for any other text.
std::optional<uint32_t> MemoryMiBFromText(const std::string& text);

/// The largest GLYF_SCALE taken; a window that large is then lowered to fit the screen.
constexpr int kMaxScale = 1000000;

/// A whole number from low to high written in decimal digits only (no sign, space or
/// suffix); nothing for any other text. Every numeric setting is read this way.
std::optional<int64_t> WholeNumberFromText(const std::string& text, int64_t low, int64_t high);

/// Ends the program for a setting whose value is not allowed: one line on standard error,
/// "NAME: bad value 'VALUE' (ALLOWED)", and exit code 2.
[[noreturn]] void RejectSetting(const char* name, const std::string& value,
                                const std::string& allowed);

struct Settings {
  std::string display;  // "window", "png", "none"; empty = window when a display opens, else png
  std::string frames = "frames";           // folder for PNG frames
  std::string keys;                        // scripted keys, comma-separated
  bool framesAtRetrace = false;            // GLYF_FRAMES_AT=retrace: a frame at each retrace wait
  std::string card = "s3";                 // card profile name
  int scale = 0;                           // window scale factor; 0 = fit the screen
  uint32_t memoryMiB = kDefaultMemoryMiB;  ///< extended memory of the emulated PC, whole MiB
  std::string mouse;                       ///< "none", a mouse script, or empty: a mouse
  bool cursor = false;                     ///< GLYF_CURSOR=on: the cursor in headless frames
};

/// Reads GLYF_DISPLAY, GLYF_FRAMES, GLYF_FRAMES_AT, GLYF_KEYS, GLYF_CARD, GLYF_SCALE,
/// GLYF_MEMORY, GLYF_MOUSE and GLYF_CURSOR, each strictly: a value that is not allowed ends the
/// program through RejectSetting (unset or empty means the default).
Settings SettingsFromEnvironment();

// The running program's own name (no folder), used for window titles and frame names.
std::string ProgramName();

}  // namespace machine
