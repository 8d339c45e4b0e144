// Writing a file so that a failure leaves nothing half-written: the bytes go to a new file
// of a temporary name in the same folder, created exclusively, which is renamed over the
// wanted name only once every byte is written. A name that is a folder, a device or a FIFO
// is refused, not written through.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include <glyf/images/picture.h>

namespace glyf {

/// Writes size bytes as the file fileName (replacing a regular file of that name) through a
/// temporary file renamed into place; on failure the old file, if any, is unchanged.
PictureResult WriteFileAtomically(const std::string& fileName, const uint8_t* data, size_t size);

}  // namespace glyf
