// Settings of the emulated PC, read once from the environment when the machine starts.
#pragma once

#include <string>

namespace machine {

struct Settings {
  std::string display;  // "window", "png", "none"; empty = window when a display opens, else png
  std::string frames = "frames";  // folder for PNG frames
  std::string keys;               // scripted keys, comma-separated
  std::string card = "s3";        // card profile name
  int scale = 0;                  // window scale factor; 0 = fit the screen
};

// Reads GLYF_DISPLAY, GLYF_FRAMES, GLYF_KEYS, GLYF_CARD and GLYF_SCALE.
Settings SettingsFromEnvironment();

// The running program's own name (no folder), used for window titles and frame names.
std::string ProgramName();

}  // namespace machine
