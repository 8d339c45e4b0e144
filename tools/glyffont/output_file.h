// Writing a file so that a failure leaves nothing half-written: the bytes go to a temporary
// name in the same folder, created exclusively and never through a link, which is renamed
// over the wanted name only when all is written. An output that exists must be a regular
// file or a link to one: a link is written through (the temporary made beside the link's
// target and renamed over it, so the link stays), a FIFO, a device or a folder is refused.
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

  /// False, with the one-line reason, when the output is refused (a FIFO, a device, a
  /// folder, a link to one of these or to nothing) or no temporary file could be made.
  bool Ready(std::string& error) const;
  /// The temporary name to write to: an empty regular file made for this output.
  const std::string& temporary() const { return temporary_; }
  const std::string& path() const { return path_; }
  // Renames the temporary file to the wanted name; false with a reason.
  bool Commit(std::string& error);

 private:
  std::string path_;
  std::string target_;  // the file renamed over: path_, or the regular file a link names
  std::string temporary_;
  std::string refusal_;  // why the output cannot be written; empty when it can
  bool committed_ = false;
};

// Puts the tool's exit procedure at the head of the runtime's exit chain (once).
void InstallOutputCleanup();

}  // namespace glyffont
