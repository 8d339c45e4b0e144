/*
 * Runs a demo as a child process through the shell and gathers its results. RunDemo builds a fresh
 * folder from the run folder, applies the options to it, starts the program there with its
 * settings in environment variables, then reads the redirected output and the numbered frames
 * back. The folder is left in place afterwards, so a test can go on looking at its files through
 * run.folder.
 */
#include "demo_runner.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace glyf::test {

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string.
std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

std::string RunFolder() {
  return GLYF_RUN_DIR;
}

DemoRun RunDemo(const std::string& program, const DemoOptions& options) {
  DemoRun run;
  static int counter = 0;
  // The process id separates test processes running at once, and the counter separates runs within
  // one process.
  fs::path folder = fs::path(testing::TempDir()) / (program + "-run-" + std::to_string(::getpid()) +
                                                    "-" + std::to_string(counter++));
  fs::remove_all(folder);
  fs::create_directories(folder);
  for (const fs::directory_entry& e : fs::directory_iterator(RunFolder())) {
    std::string name = e.path().filename().string();
    if (!e.is_regular_file()) continue;
    if (std::find(options.omit.begin(), options.omit.end(), name) != options.omit.end()) continue;
    fs::copy_file(e.path(), folder / name);
  }
  // Written after the copying, so an entry with the name of a run-folder file replaces its
  // content.
  for (const auto& [name, content] : options.files) {
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out << content;
  }
  if (options.prepare) options.prepare(folder.string());
  std::string settings;
  for (const auto& [name, value] : options.environment)
    settings += " " + name + "='" + value + "'";
  // The shell text stands before the assignments, so "ulimit -v 400000;" runs as a command of its
  // own, while "timeout 20 env" takes the assignments and the program as its arguments.
  std::string command =
      "cd '" + folder.string() + "' && " + options.shell + " GLYF_DISPLAY=png GLYF_FRAMES='" +
      options.frames + "'" + " GLYF_KEYS='" + options.keys + "'" +
      (options.card.empty() ? "" : " GLYF_CARD='" + options.card + "'") +
      (options.framesAt.empty() ? "" : " GLYF_FRAMES_AT='" + options.framesAt + "'") + settings +
      " '" + GLYF_BIN_DIR + "/" + program + "' > out.txt 2> err.txt";
  int status = std::system(command.c_str());
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = Slurp(folder / "out.txt");
  run.err = Slurp(folder / "err.txt");
  run.folder = folder.string();
  // Frames are numbered from 000 and reading stops at the first missing number. One that cannot be
  // read fails the test but still takes its place in the list.
  for (int i = 0;; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "%s-%03d.png", program.c_str(), i);
    fs::path frame = folder / options.frames / name;
    if (!fs::exists(frame)) break;
    IndexedImage image;
    std::string error;
    EXPECT_TRUE(ReadIndexedPng(frame.string(), image, &error)) << error;
    run.frames.push_back(std::move(image));
  }
  return run;
}

}  // namespace glyf::test
