// The machine every benchmark runs on: a fresh emulated PC with no display (nothing shown,
// no frames written) and the library started on it.
#pragma once

#include <glyf/machine/pc.h>
#include <glyf/screen/startup.h>

namespace glyf::bench {

/// Replaces the emulated PC by a fresh one without display and starts the library on it.
inline void StartMachine() {
  machine::Settings settings;
  settings.display = "none";
  machine::Reset(settings);
  LibraryStartup();
}

}  // namespace glyf::bench
