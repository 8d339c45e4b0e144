// Endurance: every demo run again and again with seeded random key scripts on every card
// profile, and the two scrollers taken through a text of 100,000 lines. Every run must end
// with exit code 0 and say nothing, every frame must be a whole PNG of the mode's size, and
// the scrollers' peak memory after 100,000 lines must stay that of 1,000 lines.
//
// The seed is printed with every failure; GLYF_SOAK_SEED=N runs that seed again. Skipped in
// the sanitized build (many times slower there).
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/png_image.h"
#include "support/sanitized_build.h"

namespace glyf::test {
namespace {

namespace fs = std::filesystem;

const char* const kCards[] = {"s3", "s3-banked", "vbe12-split", "universal", "nofunc", "vga"};
// Keys the scripts are made of; Escape is rare, as it ends every demo at once.
const char* const kKeys[] = {"space", "enter", "a",         "Z",   "7",     "up",   "down",
                             "left",  "right", "home",      "end", "pgup",  "pgdn", "f1",
                             "f10",   "tab",   "backspace", "*",   "comma", "esc"};

// A folder of its own, removed afterwards.
class Folder {
 public:
  explicit Folder(const std::string& what) {
    path_ = fs::path(testing::TempDir()) / ("glyf-soak-" + what + "-" + std::to_string(::getpid()));
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~Folder() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

struct Child {
  pid_t pid = -1;
  std::string label;
  fs::path out, err;
};

struct Ended {
  int exitCode = -1;  // -1: ended by a signal
  long peakKiB = 0;   // the child's peak resident memory
  std::string out, err;
};

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Starts a program in folder with the settings as its environment (nothing else), its
// output to files in logs (never the shared run folder, which other tests copy from).
Child Start(const std::string& program, const fs::path& folder,
            const std::map<std::string, std::string>& settings, const std::string& label,
            const fs::path& logs) {
  Child c;
  c.label = label;
  c.out = logs / (label + ".out");
  c.err = logs / (label + ".err");
  std::vector<std::string> env;
  for (const auto& [name, value] : settings)
    env.push_back(name + "=" + value);
  const std::string path = std::string(GLYF_BIN_DIR) + "/" + program;
  c.pid = ::fork();
  if (c.pid == 0) {
    if (::chdir(folder.c_str()) != 0 || !std::freopen(c.out.c_str(), "w", stdout) ||
        !std::freopen(c.err.c_str(), "w", stderr)) {
      ::_exit(126);
    }
    std::vector<char*> envp;
    for (std::string& e : env)
      envp.push_back(e.data());
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
    ::execve(path.c_str(), argv, envp.data());
    ::_exit(127);
  }
  return c;
}

Ended Wait(const Child& c) {
  Ended e;
  int status = 0;
  rusage usage{};
  if (::wait4(c.pid, &status, 0, &usage) == c.pid) {
    e.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    e.peakKiB = usage.ru_maxrss;
  }
  e.out = Contents(c.out);
  e.err = Contents(c.err);
  return e;
}

uint64_t Seed() {
  if (const char* s = std::getenv("GLYF_SOAK_SEED")) return std::strtoull(s, nullptr, 10);
  return std::random_device{}();
}

// One to ten entries, some repeated.
std::string RandomScript(std::mt19937_64& random) {
  std::string script;
  const int entries = int(random() % 10) + 1;
  for (int i = 0; i < entries; ++i) {
    const char* key = kKeys[random() % std::size(kKeys)];
    if (std::string(key) == "esc" && random() % 3 != 0) key = "space";
    script += (i ? "," : "") + std::string(key);
    if (random() % 4 == 0) script += "*" + std::to_string(random() % 4 + 2);
  }
  return script;
}

std::vector<std::string> Demos() {
  std::vector<std::string> demos;
  for (int n = 1; n <= 9; ++n) {
    const std::string name = "glyfdem" + std::to_string(n);
    if (fs::exists(fs::path(GLYF_BIN_DIR) / name)) demos.push_back(name);
  }
  return demos;
}

// Three rounds of every demo on every card, two programs at a time.
TEST(Soak, EveryDemoOnEveryCardWithRandomKeys) {
  if (kSanitizedBuild) GTEST_SKIP() << "the soak runs in the plain build";
  const uint64_t seed = Seed();
  SCOPED_TRACE("GLYF_SOAK_SEED=" + std::to_string(seed));
  std::mt19937_64 random(seed);
  Folder frames("frames");
  const std::vector<std::string> demos = Demos();
  ASSERT_GE(demos.size(), 7u);
  struct Run {
    std::string program, card, keys, label;
  };
  std::vector<Run> runs;
  for (int round = 0; round < 3; ++round)
    for (const std::string& program : demos)
      for (const char* card : kCards) {
        const std::string label = program + "-" + card + "-" + std::to_string(round);
        runs.push_back(Run{program, card, RandomScript(random), label});
      }
  for (size_t i = 0; i < runs.size(); i += 2) {
    std::vector<std::pair<const Run*, Child>> started;
    for (size_t k = i; k < std::min(runs.size(), i + 2); ++k) {
      const Run& r = runs[k];
      const fs::path folder = frames.path() / r.label;
      const std::map<std::string, std::string> settings = {{"GLYF_DISPLAY", "png"},
                                                           {"GLYF_FRAMES", folder.string()},
                                                           {"GLYF_CARD", r.card},
                                                           {"GLYF_KEYS", r.keys}};
      started.emplace_back(&r, Start(r.program, GLYF_RUN_DIR, settings, r.label, frames.path()));
    }
    for (auto& [r, child] : started) {
      SCOPED_TRACE(r->program + " on " + r->card + " with GLYF_KEYS=" + r->keys);
      const Ended e = Wait(child);
      fs::remove(child.out);
      fs::remove(child.err);
      EXPECT_EQ(e.exitCode, 0) << e.err;
      EXPECT_EQ(e.err, "");
      const bool noMode = std::string(r->card) == "vga" && r->program != "glyfdem1";
      EXPECT_EQ(e.out, noMode ? "Error setting video mode\n" : "");
      const fs::path folder = frames.path() / r->label;
      if (!fs::exists(folder)) continue;
      for (const fs::directory_entry& f : fs::directory_iterator(folder)) {
        SCOPED_TRACE(f.path().filename().string());
        IndexedImage image;
        std::string error;
        EXPECT_TRUE(ReadIndexedPng(f.path().string(), image, &error)) << error;
        EXPECT_TRUE(image.width == 320 || image.width == 640 || image.width == 800) << image.width;
      }
      fs::remove_all(folder);
    }
  }
}

// A text of `lines` short lines.
void WriteText(const fs::path& path, int lines) {
  std::ofstream out(path);
  for (int i = 0; i < lines; ++i)
    out << "line " << i << "\n";
}

// glyfdem6 and glyfdem7 scroll 1,000 and then 100,000 lines, shown nowhere: both end with
// 0, and the peak memory of the long run is that of the short one.
TEST(Soak, ScrollersStayFlatOverAHundredThousandLines) {
  if (kSanitizedBuild) GTEST_SKIP() << "the soak runs in the plain build";
  struct Length {
    int lines;
    const char* keys;
  } lengths[] = {{1000, "space*999"}, {100000, "space*99999"}};
  std::map<std::string, std::vector<long>> peaks;
  for (const Length& l : lengths) {
    std::vector<std::pair<std::string, Child>> started;
    std::vector<std::unique_ptr<Folder>> folders;
    for (const char* program : {"glyfdem6", "glyfdem7"}) {
      folders.push_back(
          std::make_unique<Folder>(std::string(program) + "-" + std::to_string(l.lines)));
      const fs::path& folder = folders.back()->path();
      for (const fs::directory_entry& f : fs::directory_iterator(GLYF_RUN_DIR))
        if (f.is_regular_file()) fs::create_symlink(f.path(), folder / f.path().filename());
      const std::string text = std::string("GLYFDEM") + program[7] + ".cpp";
      fs::remove(folder / text);
      WriteText(folder / text, l.lines);
      started.emplace_back(
          program,
          Start(program, folder, {{"GLYF_DISPLAY", "none"}, {"GLYF_KEYS", l.keys}}, "run", folder));
    }
    for (auto& [program, child] : started) {
      SCOPED_TRACE(program + " over " + std::to_string(l.lines) + " lines");
      const Ended e = Wait(child);
      EXPECT_EQ(e.exitCode, 0) << e.err;
      EXPECT_EQ(e.out, "");
      EXPECT_EQ(e.err, "");
      peaks[program].push_back(e.peakKiB);
    }
  }
  for (const auto& [program, peak] : peaks) {
    SCOPED_TRACE(program);
    ASSERT_EQ(peak.size(), 2u);
    std::printf("%s: peak %ld KiB after 1,000 lines, %ld KiB after 100,000\n", program.c_str(),
                peak[0], peak[1]);
    EXPECT_LE(peak[1], peak[0] + 1024) << "memory grew with the lines scrolled";
  }
}

}  // namespace
}  // namespace glyf::test
