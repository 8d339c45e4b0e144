// Map files: a map written and read back unchanged; files of any other size, missing files,
// folders and devices refused with a reason, the map left as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include <glyf/colour_maps/map_file.h>
#include "map_test_support.h"
#include "support/machine_test.h"

namespace glyf {
namespace {

namespace fs = std::filesystem;

// Checks saving and loading of map files against real files on disk. Each test works in an empty
// folder of its own under the system's temporary directory, which SetUp makes and TearDown deletes
// with all it holds. The tests compare maps as whole byte vectors, so a single changed entry fails
// them.
class MapFileTest : public test::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    // The process id and test name keep test processes running at the same time out of each
    // other's folders.
    dir_ = fs::temp_directory_path() /
           ("glyf-map-file-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run with the same process id may have left; a missing folder is
    // no error here.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  fs::path dir_;
};

std::vector<uint8_t> MapBytes(const ColourMap& map) {
  return std::vector<uint8_t>(map.Bytes(), map.Bytes() + ColourMap::kSize);
}

TEST_F(MapFileTest, RoundTripRowAThenColumnB) {
  ColourMap map;
  test::FillRandomMap(map, 21);
  // Unequal indices show a swapped order: entry (1, 2) belongs at byte 1 * 256 + 2 = 258, while
  // swapped it would land at 513.
  map.Set(1, 2, 0xAB);
  ASSERT_TRUE(SaveColourMap(Path("trans.map"), map));
  EXPECT_EQ(fs::file_size(Path("trans.map")), 65536u);
  std::ifstream in(Path("trans.map"), std::ios::binary);
  std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(file[1 * 256 + 2], 0xAB);
  EXPECT_EQ(file, MapBytes(map));
  ColourMap back;
  ASSERT_TRUE(LoadColourMap(Path("trans.map"), back));
  EXPECT_EQ(MapBytes(back), MapBytes(map));
  // Saving again replaces the file and leaves no temporary file beside it.
  map.Set(0, 0, 7);
  ASSERT_TRUE(SaveColourMap(Path("trans.map"), map));
  // The directory count is 1 only if trans.map is the sole entry.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(MapFileTest, RefusalsSayWhyAndLeaveTheMap) {
  for (size_t size : {size_t(0), size_t(1), size_t(65535), size_t(65537), size_t(131072)}) {
    // The unnamed stream closes at the end of the statement, so the bytes are on file before any
    // load.
    std::ofstream(Path("f" + std::to_string(size)), std::ios::binary) << std::string(size, '\x11');
  }
  fs::create_directory(Path("folder"));
  struct Case {
    std::string name, reason;
  };
  const Case cases[] = {
      {Path("f0"), "this file has 0"},
      {Path("f1"), "this file has 1"},
      {Path("f65535"), "this file has 65535"},
      {Path("f65537"), "this file has 65537"},
      {Path("f131072"), "65536 bytes"},
      {Path("none"), "no such file"},
      {Path("folder"), "a folder"},
      {"/dev/null", "not a regular file"},
  };
  // Random entries make a partial load visible, since the files hold only 0x11 bytes.
  ColourMap map;
  test::FillRandomMap(map, 22);
  const std::vector<uint8_t> before = MapBytes(map);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MapFileResult r = LoadColourMap(c.name, map);
    EXPECT_FALSE(r);
    EXPECT_NE(r.reason.find(c.reason), std::string::npos) << r.reason;
    EXPECT_EQ(r.reason.find('\n'), std::string::npos);
    EXPECT_EQ(MapBytes(map), before);
  }
}

TEST_F(MapFileTest, SaveRefusesFoldersAndKeepsOldFiles) {
  ColourMap map;
  fs::create_directory(Path("folder"));
  const MapFileResult r = SaveColourMap(Path("folder"), map);
  EXPECT_FALSE(r);
  EXPECT_NE(r.reason.find("folder"), std::string::npos);
  EXPECT_FALSE(SaveColourMap(Path("no/such/place.map"), map));
  // A failed save must not create the missing parent folders.
  EXPECT_FALSE(fs::exists(Path("no")));
}

}  // namespace
}  // namespace glyf
