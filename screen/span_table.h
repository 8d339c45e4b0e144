// SpanTable: one library-wide table of 4096 row spans that the filled shapes widen and
// then paint; allocated at library start-up, freed by the library's exit procedure.
#pragma once

#include <cstdint>

namespace glyf {

#pragma pack(push, 1)
/// The span of one row: the leftmost and rightmost x a filled shape reaches there.
struct SpanEntry {
  int16_t left;   ///< leftmost x recorded for the row
  int16_t right;  ///< rightmost x recorded for the row
};
#pragma pack(pop)
static_assert(sizeof(SpanEntry) == 4);

/// Rows of SpanTable.
constexpr int kSpanRows = 4096;
extern SpanEntry* SpanTable;  ///< kSpanRows entries, 16384 bytes

}  // namespace glyf
