// Support for the font tool's tests: a scratch folder per test, running the glyffont
// program, and whole files as bytes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace glyffont::test {

// An empty folder of its own, removed with everything in it when the test ends.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  std::string Path(const std::string& name) const { return (path_ / name).string(); }
  // The names of the files in it, sorted.
  std::vector<std::string> Files() const;

 private:
  std::filesystem::path path_;
};

struct RunResult {
  int exitCode = -1;
  std::string out;  // standard output
  std::string err;  // standard error
};

// Runs glyffont with the arguments (each passed as one word), after the shell commands of
// `before` ("ulimit -v 400000;") or under a command that takes it ("timeout 20").
RunResult RunGlyffont(const std::vector<std::string>& arguments, const std::string& before = "");

std::vector<uint8_t> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace glyffont::test
