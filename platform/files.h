// The runtime's file and console services. Raw files move bytes (record size 1); checked
// operations end the program with the input/output error report when they fail, the
// "Some" variants report how many bytes moved instead.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace glyf {

/// A raw file of the runtime: bytes, no buffering.
struct File {
  int fd = -1;       ///< the host's file descriptor; -1 while closed
  std::string name;  ///< the name it was opened with, for error reports
  /// True while the file is open.
  bool IsOpen() const { return fd >= 0; }
};

/// True when a regular file of that name exists (the name unchanged, no search path; a
/// directory does not count).
bool FileExists(const std::string& name);

// Checked operations: an error ends the program through IoErrorReport.

/// Opens an existing file for reading.
void OpenForRead(File& file, const std::string& name);
/// Opens an existing file for reading and writing.
void OpenForReadWrite(File& file, const std::string& name);
/// Moves to byte position from the start.
void Seek(File& file, uint32_t position);
/// Moves to the end of the file.
void SeekEnd(File& file);
/// Reads exactly count bytes into buffer; a short read is an error.
void ReadExact(File& file, void* buffer, uint32_t count);
/// Writes exactly count bytes from buffer.
void WriteExact(File& file, const void* buffer, uint32_t count);
/// Closes the file.
void Close(File& file);
/// The bytes from the file's current position to its end (0 at or past the end).
uint64_t BytesLeft(File& file);

/// Creates an empty file (replacing nothing: the caller tests FileExists first); false when
/// it cannot be created. Not fatal.
bool TryCreate(File& file, const std::string& name);
/// Reads up to count bytes; the bytes read (a short count at the end of a file is not an
/// error; a failing device is).
uint32_t ReadSome(File& file, void* buffer, uint32_t count);
/// Writes up to count bytes; the bytes written (a failing device is an error).
uint32_t WriteSome(File& file, const void* buffer, uint32_t count);

// Files handled without ending the program, for callers that report their own reasons
// (pictures): each returns false, or Missing, when the step cannot be done.
/// What a name on disk is: nothing, a regular file, a folder, or something else (a device,
/// a FIFO, a socket).
enum class PathKind { Missing, Regular, Folder, Other };
/// The kind of the named path (symbolic links followed).
PathKind KindOfPath(const std::string& name);
/// Opens an existing regular file for reading (never blocks on a FIFO); false when it
/// cannot be opened or is not a regular file.
bool TryOpenForRead(File& file, const std::string& name);
/// The size in bytes of an open file; false when it cannot be found.
bool FileSize(const File& file, uint64_t& size);
/// Gives the file named from the name to, replacing a regular file of that name.
bool RenameFile(const std::string& from, const std::string& to);
/// Removes the named file; false when there was none or it cannot be removed.
bool RemoveFile(const std::string& name);

/// Text files read line by line. Opening never fails by itself: a file that cannot be
/// opened or read, or is not a regular file (a FIFO, a device), ends the program at the
/// first end-of-file test or read.
struct TextFile {
  std::FILE* stream = nullptr;  ///< the open stream; nullptr when opening failed
  std::string name;             ///< the name it was opened with, for error reports
  int openError = 0;            ///< the host's error number when opening failed
};
/// Opens a text file for reading (a failure shows at the first test or read).
void OpenText(TextFile& file, const std::string& name);
/// True when no line is left to read.
bool EndOfText(TextFile& file);
/// Reads one line, keeping at most maxLength characters (the rest of the line is skipped).
std::string ReadTextLine(TextFile& file, size_t maxLength = 255);
/// Closes the text file.
void CloseText(TextFile& file);

/// Writes line and a line end to standard output.
void WriteLine(std::string_view line);

/// The exit chain: at program end the runtime calls ExitProc while it is set, clearing it
/// before each call, so every procedure restores the one it displaced.
using ExitProcedure = void (*)();
/// The next exit procedure to call; nullptr ends the chain.
extern ExitProcedure ExitProc;
/// Calls the exit procedures in turn (the runtime does so at program end).
void RunExitChain();
/// Ends the program with an exit code, running the exit chain.
[[noreturn]] void ExitProgram(int code);

/// The exit code of the input/output error report.
constexpr int kIoErrorExitCode = 2;
/// The input/output error report: one line on standard error naming the error and the
/// file, then the program ends with exit code kIoErrorExitCode.
[[noreturn]] void IoErrorReport(std::string_view what, std::string_view fileName);

}  // namespace glyf
