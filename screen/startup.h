// The library's start-up and shut-down, and the library-wide values they create.
#pragma once

#include <cstdint>

#include <glyf/screen/large_block.h>

namespace glyf {

/// Selector of the real-mode segment A000h (the VGA video window); the number A000h until
/// start-up replaces it.
extern uint16_t SelA000;

/// Start-up, run once before the program's own code: chains the library's exit procedure
/// in front of the runtime's exit chain, allocates SpanTable, makes SelA000 and installs the
/// key routines. Running it again (a test on a fresh machine) renews SelA000 and the key
/// routines only.
void LibraryStartup();

}  // namespace glyf
