// A demo frame that differs from its expected picture leaves both pictures behind, named
// in the failure message, so the difference can be looked at.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "demo_expectations.h"
#include "support/machine_test.h"

namespace glyf::test {
namespace {

class FrameMismatchTest : public MachineTest {};

TEST_F(FrameMismatchTest, WritesActualAndExpectedPicturesNamedInTheMessage) {
  const std::filesystem::path before = std::filesystem::current_path();
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("glyf-mismatch-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::filesystem::current_path(folder);

  Screen expected;
  MakeSurface(expected, 4, 3);
  expected.PutPixel(1, 1, 7);
  IndexedImage frame;
  frame.width = 4;
  frame.height = 3;
  frame.pixels.assign(12, 0);
  frame.palette[3 * 7] = 255;
  std::string first;
  EXPECT_EQ(Differences(frame, expected, "same", &first), 1);
  EXPECT_NE(first.find("first at (1,1): 0 instead of 7"), std::string::npos) << first;
  EXPECT_NE(first.find((folder / "same-ACTUAL.png").string()), std::string::npos) << first;
  IndexedImage actual, wanted;
  EXPECT_TRUE(ReadIndexedPng("same-ACTUAL.png", actual));
  EXPECT_TRUE(ReadIndexedPng("same-EXPECTED.png", wanted));
  EXPECT_EQ(actual.pixels, frame.pixels);
  EXPECT_EQ(wanted.at(1, 1), 7);
  EXPECT_EQ(wanted.palette[3 * 7], 255);  // in the frame's palette

  // Equal pictures leave nothing.
  frame.pixels[5] = 7;
  EXPECT_EQ(Differences(frame, expected, "equal", &first), 0);
  EXPECT_FALSE(std::filesystem::exists("equal-ACTUAL.png"));

  std::filesystem::current_path(before);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace glyf::test
