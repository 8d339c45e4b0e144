#include "tools/glyffont/output_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>

#include <glyf/platform/files.h>

namespace glyffont {

namespace {

std::set<std::string>& Pending() {
  static std::set<std::string> names;
  return names;
}

glyf::ExitProcedure previousExit = nullptr;

void RemovePending() {
  glyf::ExitProc = previousExit;
  for (const std::string& name : Pending())
    std::remove(name.c_str());
  Pending().clear();
}

}  // namespace

void InstallOutputCleanup() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  previousExit = glyf::ExitProc;
  glyf::ExitProc = RemovePending;
}

OutputFile::OutputFile(std::string path) : path_(std::move(path)) {
  const size_t slash = path_.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "" : path_.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path_ : path_.substr(slash + 1);
  temporary_ = folder + "." + name + "." + std::to_string(::getpid()) + ".tmp";
  std::remove(temporary_.c_str());
  Pending().insert(temporary_);
}

OutputFile::~OutputFile() {
  if (!committed_) std::remove(temporary_.c_str());
  Pending().erase(temporary_);
}

bool OutputFile::Commit(std::string& error) {
  if (std::rename(temporary_.c_str(), path_.c_str()) != 0) {
    error = "cannot write " + path_ + ": " + std::strerror(errno);
    std::remove(temporary_.c_str());
    return false;
  }
  committed_ = true;
  Pending().erase(temporary_);
  return true;
}

}  // namespace glyffont
