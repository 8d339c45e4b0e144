// Map files: a colour map as a plain file of exactly 65,536 bytes, row a then column b,
// the layout of the 256 x 256 tables that palette-graphics tools pass around.
#pragma once

#include <string>

#include <glyf/colour_maps/colour_map.h>

namespace glyf {

/// The outcome of reading or writing a map file: ok, or a one-line reason.
struct MapFileResult {
  bool ok = true;      ///< true on success
  std::string reason;  ///< why it failed, one line without the file's name
  /// True on success.
  explicit operator bool() const { return ok; }
};

/// Reads a map file into map; a file that is not exactly 65,536 bytes, or cannot be read,
/// is refused with its reason and the map is left unchanged.
MapFileResult LoadColourMap(const std::string& fileName, ColourMap& map);

/// Writes the map as a 65,536-byte file through a temporary file renamed into place; on
/// failure an old file of that name is left unchanged.
MapFileResult SaveColourMap(const std::string& fileName, const ColourMap& map);

}  // namespace glyf
