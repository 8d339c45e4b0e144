/*
 * Sets up the span table, the video selector and the key routines, and links the table's release
 * into the exit chain that std::atexit starts.
 */
#include <glyf/screen/startup.h>

#include <cstdio>
#include <cstdlib>
#include <new>

#include <glyf/platform/dpmi.h>
#include <glyf/platform/files.h>
#include <glyf/platform/keys.h>
#include <glyf/screen/span_table.h>

namespace glyf {

uint16_t SelA000 = 0xA000;
SpanEntry* SpanTable = nullptr;

namespace {

ExitProcedure previousExitProc = nullptr;

// The library's exit procedure: restores the one it displaced, then frees the SpanTable.
void LibraryShutdown() {
  ExitProc = previousExitProc;
  delete[] SpanTable;
  // Null makes CircleSpans and PolygonSpans return false instead of writing to freed rows.
  SpanTable = nullptr;
}

}  // namespace

void LibraryStartup() {
  // A second chaining would save LibraryShutdown as its own predecessor and lose the procedure it
  // displaced.
  static bool chained = false;
  if (!chained) {
    chained = true;
    std::atexit(RunExitChain);
    previousExitProc = ExitProc;
    ExitProc = LibraryShutdown;
  }
  if (!SpanTable) {
    SpanTable = new (std::nothrow) SpanEntry[kSpanRows];
    if (!SpanTable) {
      std::fprintf(stderr, "out of memory: no room for the span table\n");
      std::exit(3);
    }
  }
  SelA000 = SegmentToSelector(0xA000);
  InstallKeyRoutines();
}

}  // namespace glyf
