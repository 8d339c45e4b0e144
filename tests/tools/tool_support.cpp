/*
 * Runs the font tool through the shell and hands back its exit code and both output streams, which
 * pass through files in a scratch folder made for that one run. Scratch folders exist as long as
 * their object does, so whatever is wanted from one must be read before it goes out of scope.
 */
#include "tool_support.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace glyffont::test {

namespace {

// Inside single quotes the shell takes everything literally except the quote itself, which is
// closed, escaped and reopened: it's becomes 'it'\''s'.
std::string Quote(const std::string& word) {
  std::string q = "'";
  for (char c : word) {
    if (c == '\'') {
      q += "'\\''";
    } else {
      q += c;
    }
  }
  return q + "'";
}

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

ScratchFolder::ScratchFolder() {
  // The process id separates test programs running at once, the counter the folders within one.
  static std::atomic<int> serial{0};
  path_ = std::filesystem::temp_directory_path() /
          ("glyffont-test-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
  // An earlier process with the same id may have left a folder of this name.
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
  // The overload with an error code keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> ScratchFolder::Files() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path_)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

RunResult RunGlyffont(const std::vector<std::string>& arguments, const std::string& before) {
  ScratchFolder capture;
  // `before` goes in unquoted so that the shell acts on it.
  std::string command = before + " " + Quote(GLYFFONT_PROGRAM);
  for (const std::string& a : arguments)
    command += " " + Quote(a);
  command += " >" + Quote(capture.Path("out")) + " 2>" + Quote(capture.Path("err"));
  const int status = std::system(command.c_str());
  RunResult r;
  // The exit status has meaning only after a normal exit; otherwise the result is -1.
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = ReadText(capture.Path("out"));
  r.err = ReadText(capture.Path("err"));
  return r;
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // Without this a missing file would read as an empty one.
  if (!in) throw std::runtime_error("cannot read " + path);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

}  // namespace glyffont::test
