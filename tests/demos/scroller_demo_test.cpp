// glyfdem6 and glyfdem7: a text file scrolled one line per key through an off-screen page
// copied to the top of the display, "End of file" under it once the file is exhausted.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>

#include <glyf/fonts/blf_font.h>
#include <glyf/fonts/dpf_font.h>
#include "demo_expectations.h"
#include "demo_runner.h"
#include "support/machine_test.h"

namespace glyf::test {
namespace {

constexpr const char* kPressAnyKey = "Press any key to scroll.  ESC quits";

struct Scroller {
  const char* program;
  const char* textFile;
  int lines;    // L
  int columns;  // C
  bool blf;     // glyfdem7's page font is the BLF font, glyfdem6's the 8 x 8 DPF font
};

const Scroller kScrollers[] = {
    {"glyfdem6", "GLYFDEM6.cpp", 50, 80, false},
    {"glyfdem7", "GLYFDEM7.cpp", 25, 85, true},
};

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line))
    lines.push_back(line.substr(0, 255));
  return lines;
}

// The display after the pass that had added `added` lines of the file to the ring.
class ExpectedScroller {
 public:
  explicit ExpectedScroller(const Scroller& s) : s_(s) {
    MakeSurface(display_, 800, 600);
    roman_ = std::make_unique<DpfFont>(display_);
    EXPECT_TRUE(roman_->Load((RunFolder() + "/ROMAN1.DPF").c_str()));
    if (s.blf) {
      blf_ = std::make_unique<BlfFont>(page_);
      EXPECT_TRUE(blf_->Load((RunFolder() + "/WC2.BLF").c_str()));
      width_ = blf_->TextWidth("M");
      pitch_ = blf_->TextHeight("M");
    } else {
      dpf_ = std::make_unique<DpfFont>(page_);
      EXPECT_TRUE(dpf_->Load((RunFolder() + "/ROM8X8.DPF").c_str()));
      dpf_->SetColor(15);
      width_ = dpf_->cellWidth;
      pitch_ = dpf_->cellHeight;
    }
    page_.AllocBuffer(uint16_t(s.columns * width_), uint16_t(s.lines * pitch_));
    roman_->SetColor(14);
    roman_->DrawText(0, int16_t(599 - roman_->cellHeight), kPressAnyKey);
  }

  // The page as copied to the top of the display (cut to its width) and the two message
  // lines under it.
  std::vector<PlacedLine> Lines() {
    return {{"page", Box{0, 0, std::min(800, page_.maxX + 1), std::min(600, page_.maxY + 1)}},
            {"press any key", TextBox(*roman_, 0, 599 - roman_->cellHeight, kPressAnyKey)},
            {"end of file", TextBox(*roman_, 0, page_.maxY + 1, "End of file")}};
  }

  Screen& Pass(const std::vector<std::string>& file, size_t added) {
    page_.Clear(1);
    size_t first = added > size_t(s_.lines) ? added - s_.lines : 0;
    size_t blank = size_t(s_.lines) - (added - first);
    for (size_t i = first; i < added; ++i) {
      ByteString line(file[i].substr(0, s_.columns));
      int16_t y = int16_t((blank + i - first) * pitch_);
      if (blf_)
        blf_->DrawText(0, y, line);
      else
        dpf_->DrawText(0, y, line);
    }
    display_.CopyScreen(page_);
    if (added == file.size()) {
      roman_->SetColor(4);
      roman_->DrawText(0, int16_t(page_.maxY + 1), "End of file");
    }
    return display_;
  }

 private:
  Scroller s_;
  Screen display_, page_;
  std::unique_ptr<DpfFont> roman_, dpf_;
  std::unique_ptr<BlfFont> blf_;
  int width_ = 0, pitch_ = 0;
};

class ScrollerDemoTest : public MachineTest {
 protected:
  // Runs the scroller on a text and compares each frame with the pass it shows.
  void Check(const Scroller& s, const std::string& text, const std::string& keys,
             const std::vector<size_t>& passes) {
    std::vector<std::string> file = SplitLines(text);
    DemoRun run = RunDemo(s.program, Typing(keys, {{s.textFile, text}}));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.frames.size(), passes.size()) << run.err;
    ExpectedScroller expected(s);
    size_t filled = std::min(file.size(), size_t(s.lines));
    for (size_t f = 0; f < passes.size(); ++f) {
      SCOPED_TRACE("frame " + std::to_string(f));
      size_t added = std::min(file.size(), filled + passes[f]);
      std::string first;
      EXPECT_EQ(Differences(run.frames[f], expected.Pass(file, added),
                            std::string(s.program) + "-" + std::to_string(f), &first),
                0)
          << first;
    }
  }
};

std::string Numbered(int count, int length = 0) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    std::string line = "line " + std::to_string(i + 1) + " of the text";
    if (length) line = std::string(size_t(length), char('a' + i % 26));
    text += line + "\n";
  }
  return text;
}

TEST_F(ScrollerDemoTest, OwnSourceScrollsOneLinePerKey) {
  for (const Scroller& s : kScrollers) {
    SCOPED_TRACE(s.program);
    std::ifstream in(RunFolder() + "/" + s.textFile);
    std::stringstream text;
    text << in.rdbuf();
    ASSERT_FALSE(text.str().empty());
    // The first page shows the file's first lines; each key moves the text up a line.
    Check(s, text.str(), "space,a,esc", {0, 1, 2});
  }
}

TEST_F(ScrollerDemoTest, PageAndMessageLinesLieApartOnTheScreen) {
  for (const Scroller& s : kScrollers) {
    SCOPED_TRACE(s.program);
    ExpectedScroller expected(s);
    ExpectLinesApart(expected.Lines(), 800, 600);
  }
}

TEST_F(ScrollerDemoTest, AnExtendedKeyCountsTwice) {
  Check(kScrollers[0], Numbered(120), "up,esc", {0, 2});
}

TEST_F(ScrollerDemoTest, ShortAndEdgeFiles) {
  for (const Scroller& s : kScrollers) {
    SCOPED_TRACE(s.program);
    Check(s, "", "space,esc", {0, 1});                    // an empty page and "End of file"
    Check(s, Numbered(3), "space,space,esc", {0, 1, 2});  // the last rows; same page after
    Check(s, Numbered(s.lines), "esc", {0});              // all lines, end at once
    Check(s, Numbered(s.lines + 2, 300), "space,space,space,esc", {0, 1, 2, 3});  // long lines
  }
}

}  // namespace
}  // namespace glyf::test
