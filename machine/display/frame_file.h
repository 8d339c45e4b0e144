// Writing a frame's file where other programs may write too: the bytes go to a temporary
// file of this process's own (`<path>.<pid>-<counter>.part`), created exclusively and never
// through a link (something already at that name makes the create fail and the next
// counter is tried), which is then renamed over the frame's name. Concurrent writers of the
// same name never mix their bytes (the last rename wins, and every frame is whole), and a
// link at the frame's name is replaced, not followed.
#pragma once

#include <functional>
#include <string>

namespace machine {

/// The temporary name of a given attempt (0, 1, ...) at writing path.
using TemporaryNames = std::function<std::string(const std::string& path, unsigned attempt)>;

/// The names used when none are given: `<path>.<pid>-<counter>.part`, counting per process.
std::string DefaultTemporaryName(const std::string& path, unsigned attempt);

/// Writes the bytes that write() puts into the open descriptor, then renames them into place.
/// write() returns false with a one-line reason. False, with the reason in error and no
/// temporary file left behind, when anything fails.
bool WriteFileInPlace(const std::string& path,
                      const std::function<bool(int fd, std::string&)>& write, std::string& error,
                      const TemporaryNames& names = DefaultTemporaryName);

}  // namespace machine
