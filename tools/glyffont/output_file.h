// Writing a file so that a failure leaves nothing half-written: the bytes go to a temporary
// name in the same folder, which is renamed over the wanted name only when all is written.
// A temporary file still pending when the program ends (an input/output error report ends
// it at once) is removed by the tool's exit procedure.
#pragma once

#include <string>

namespace glyffont {

class OutputFile {
 public:
  explicit OutputFile(std::string path);
  ~OutputFile();  // removes the temporary file unless Commit succeeded
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // The temporary name to write to; no file of that name exists when it is returned.
  const std::string& temporary() const { return temporary_; }
  const std::string& path() const { return path_; }
  // Renames the temporary file to the wanted name; false with a reason.
  bool Commit(std::string& error);

 private:
  std::string path_;
  std::string temporary_;
  bool committed_ = false;
};

// Puts the tool's exit procedure at the head of the runtime's exit chain (once).
void InstallOutputCleanup();

}  // namespace glyffont
