// Frames are written through a temporary name of the process's own, created exclusively and
// never through a link, then renamed into place: links planted at the temporary name or at
// the frame's name leave their targets untouched, a failed write leaves nothing behind and
// names its cause in one line, and the frames folder must be a folder.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <glyf/machine/display/frame_file.h>
#include <glyf/machine/display/png_presenter.h>
#include "support/png_image.h"

namespace fs = std::filesystem;

namespace glyf::test {
namespace {

// A fresh folder for one test, removed afterwards.
class Folder {
 public:
  Folder() {
    static int counter = 0;
    root_ = fs::path(testing::TempDir()) /
            ("glyf-frame-file-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  ~Folder() { fs::remove_all(root_); }
  std::string operator/(const std::string& name) const { return (root_ / name).string(); }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(root_))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  fs::path root_;
};

// A small graphics frame of 16 x 4 pixels holding their own column numbers.
struct SmallFrame {
  std::vector<uint8_t> pixels;
  machine::Frame frame;
  SmallFrame() {
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 16; ++x)
        pixels.push_back(uint8_t(x));
    frame.graphics = true;
    frame.mode = 0x101;
    frame.width = 16;
    frame.height = 4;
    frame.pitch = 16;
    frame.pixels = pixels.data();
  }
};

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void ExpectWholeFrame(const std::string& path) {
  ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(path))) << path << " is not a file";
  IndexedImage image;
  std::string error;
  ASSERT_TRUE(ReadIndexedPng(path, image, &error)) << error;
  EXPECT_EQ(image.width, 16);
  EXPECT_EQ(image.height, 4);
  EXPECT_EQ(image.at(15, 3), 15);
}

// A link planted at the first temporary name is not written through: that name is passed
// over for the next one, and the link and its target stay as they were.
TEST(FrameFile, ALinkAtTheTemporaryNameIsPassedOver) {
  Folder folder;
  const std::string target = folder / "target";
  std::ofstream(target) << "keep";
  fs::create_symlink(target, folder / "planted");
  const std::string frame = folder / "glyfdem1-000.png";
  std::vector<unsigned> attempts;
  auto names = [&](const std::string&, unsigned attempt) {
    attempts.push_back(attempt);
    return attempt == 0 ? folder / "planted" : folder / "fresh.part";
  };
  SmallFrame f;
  std::string error;
  ASSERT_TRUE(machine::WriteIndexedPng(f.frame, frame, error, names)) << error;
  EXPECT_EQ(attempts, (std::vector<unsigned>{0, 1}));
  EXPECT_EQ(Contents(target), "keep");
  EXPECT_TRUE(fs::is_symlink(folder / "planted"));
  ExpectWholeFrame(frame);
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"glyfdem1-000.png", "planted", "target"}));
}

// A link at the frame's own name, to a file or to nothing, is replaced by the frame.
TEST(FrameFile, ALinkAtTheFramesNameIsReplacedNotFollowed) {
  for (bool dangling : {false, true}) {
    SCOPED_TRACE(dangling ? "a link to nothing" : "a link to a file");
    Folder folder;
    const std::string target = folder / "target";
    if (!dangling) std::ofstream(target) << "keep";
    const std::string frame = folder / "glyfdem1-000.png";
    fs::create_symlink(target, frame);
    SmallFrame f;
    std::string error;
    ASSERT_TRUE(machine::WriteIndexedPng(f.frame, frame, error)) << error;
    ExpectWholeFrame(frame);
    if (dangling) {
      EXPECT_FALSE(fs::exists(target));
    } else {
      EXPECT_EQ(Contents(target), "keep");
    }
  }
}

// Each write takes a name of its own: the process id and a counter.
TEST(FrameFile, TemporaryNamesAreThisProcesssOwn) {
  const std::string a = machine::DefaultTemporaryName("frames/x-000.png", 0);
  const std::string b = machine::DefaultTemporaryName("frames/x-000.png", 0);
  const std::string prefix = "frames/x-000.png." + std::to_string(::getpid()) + "-";
  EXPECT_EQ(a.rfind(prefix, 0), 0u) << a;
  EXPECT_NE(a, b);
  EXPECT_EQ(a.substr(a.size() - 5), ".part");
}

// A file-size limit refuses the write (as a full disk would): one reason, the system's own,
// and no temporary file left. Exits 0 when that holds.
[[noreturn]] void WriteUnderASizeLimit(const std::string& folder) {
  std::signal(SIGXFSZ, SIG_IGN);
  const rlimit limit{100, 100};
  setrlimit(RLIMIT_FSIZE, &limit);
  SmallFrame f;
  std::string error;
  const std::string frame = folder + "/glyfdem1-000.png";
  const bool written = machine::WriteIndexedPng(f.frame, frame, error);
  const bool empty = fs::is_empty(folder);
  std::fprintf(stderr, "%s\n", error.c_str());
  std::exit(!written && empty ? 0 : 1);
}

TEST(FrameFileDeathTest, AWriteTheSystemRefusesNamesItsCause) {
  Folder folder;
  EXPECT_EXIT(WriteUnderASizeLimit(folder / ""), testing::ExitedWithCode(0), "^File too large\n$");
}

TEST(FramesFolder, MustBeAFolderOrMissing) {
  Folder folder;
  std::ofstream(folder / "file") << "x";
  fs::create_symlink(folder / "nowhere", folder / "dangling");
  fs::create_directories(folder / "real");
  fs::create_symlink(folder / "real", folder / "linked");
  struct Case {
    std::string name;
    bool made;
    std::string error;
  } cases[] = {
      {folder / "dangling", false, folder / "dangling" + " is a link to nothing"},
      {folder / "file", false, folder / "file" + " is not a folder"},
      {folder / "real", true, ""},
      {folder / "linked", true, ""},
      {folder / "new/deeper", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_EQ(machine::MakeFramesFolder(c.name, error), c.made);
    EXPECT_EQ(error, c.error);
    if (c.made) {
      EXPECT_TRUE(fs::is_directory(c.name));
    }
  }
  EXPECT_FALSE(fs::exists(folder / "nowhere")) << "the link's target is not made";
}

}  // namespace
}  // namespace glyf::test
