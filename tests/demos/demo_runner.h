// Runs a demo program headless in a copy of the run folder and collects what it showed:
// exit code, standard output and error, and its PNG frames in order.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/png_image.h"

namespace glyf::test {

struct DemoOptions {
  std::string keys;                                // GLYF_KEYS
  std::string card;                                // GLYF_CARD (empty: the default card)
  std::string framesAt;                            // GLYF_FRAMES_AT (empty: the default)
  std::vector<std::string> omit;                   // run-folder files left out of the copy
  std::map<std::string, std::string> files;        // files written into the copy
  std::map<std::string, std::string> environment;  // further settings, NAME=value
  std::string shell;              // shell commands run before the program (ulimit, timeout)
  std::string frames = "frames";  // GLYF_FRAMES, relative to the copy
  // Called with the copy's folder once the files are in place (FIFOs, links, sparse files).
  std::function<void(const std::string& folder)> prepare;
};

struct DemoRun {
  int exitCode = -1;
  std::string out;
  std::string err;
  std::vector<IndexedImage> frames;
  std::string folder;  // the copy of the run folder it ran in
};

DemoRun RunDemo(const std::string& program, const DemoOptions& options = {});

// Options leaving run-folder files out of the copy.
inline DemoOptions Omitting(std::vector<std::string> files) {
  DemoOptions options;
  options.omit = std::move(files);
  return options;
}
// Options typing keys, with files written into the copy.
inline DemoOptions Typing(std::string keys, std::map<std::string, std::string> files = {}) {
  DemoOptions options;
  options.keys = std::move(keys);
  options.files = std::move(files);
  return options;
}

// The run folder made by the build (font files and the scrollers' texts).
std::string RunFolder();

}  // namespace glyf::test
