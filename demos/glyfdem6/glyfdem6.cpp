// glyfdem6: scrolls its own program text on an 800 x 600 screen, one line per key.
// The lines are drawn with an 8 x 8 DPF font into an off-screen buffer that is copied to the
// top of the display; Escape ends the program.
#include <array>
#include <cstdint>

#include <glyf/fonts/dpf_font.h>
#include <glyf/platform/files.h>
#include <glyf/platform/keys.h>
#include <glyf/vesa/vesa_screen.h>
#include "demos/common/demo_support.h"

using namespace glyf;
using namespace glyf::demo;

namespace {

constexpr const char* kTextFile = "GLYFDEM6.cpp";
constexpr uint16_t kLines = 50;   // L: lines in the ring
constexpr uint8_t kColumns = 80;  // C: characters kept per line
constexpr uint8_t kEscape = 27;

// The off-screen page: a ring of lines drawn into its own memory buffer.
class TextBuffer : public Screen {
 public:
  TextBuffer() {
    if (!font.Load("ROM8X8.DPF")) Fail("Error loading font file: ROM8X8.DPF");
    font.SetColor(15);
    head = 0;
    if (!AllocBuffer(uint16_t(kColumns * font.cellWidth), uint16_t(kLines * font.cellHeight)))
      Fail("Error allocating memory for buffer");
  }

  void AdvanceHead() { head = head == kLines - 1 ? 0 : uint16_t(head + 1); }

  // The newest line goes where the oldest was.
  void AddLine(const ByteString& line) {
    lines[head] = ByteString(line.begin(), line.length() < kColumns ? line.length() : kColumns);
    AdvanceHead();
  }

  // The oldest line at the top, the newest at the bottom.
  void Render() {
    Clear(1);
    for (uint16_t i = 0; i < kLines; ++i)
      font.DrawText(0, int16_t(i * font.cellHeight), lines[(head + i) % kLines]);
  }

  void Destroy() override {
    Screen::Destroy();
    font.Destroy();
  }

 private:
  DpfFont font{*this};
  std::array<ByteString, kLines> lines{};
  uint16_t head = 0;
};

// The display, holding the text page and the font of the messages.
class DemoScreen : public VesaScreen {
 public:
  DemoScreen() {
    if (!messageFont.Load("ROMAN1.DPF")) Fail("Error loading font file: ROMAN1.DPF");
    if (!SetMode(0x103)) Fail("Error setting video mode");
  }

  void Run() {
    TextFile text;
    OpenText(text, kTextFile);
    for (uint16_t read = 0; !EndOfText(text) && read < kLines; ++read)
      textBuffer.AddLine(ReadTextLine(text));
    messageFont.SetColor(14);
    messageFont.DrawText(0, int16_t(maxY - messageFont.cellHeight),
                         "Press any key to scroll.  ESC quits");
    messageFont.SetColor(4);
    for (;;) {
      textBuffer.Render();
      CopyScreen(textBuffer);
      if (EndOfText(text))
        messageFont.DrawText(0, int16_t(textBuffer.maxY + 1), "End of file");
      else
        textBuffer.AddLine(ReadTextLine(text));
      if (GetKey() == kEscape) break;
    }
    CloseText(text);
  }

  // Returns to text mode, then destroys the page and its font, then the message font.
  void Destroy() override {
    VesaScreen::Destroy();
    textBuffer.Destroy();
    messageFont.Destroy();
  }

 private:
  TextBuffer textBuffer;
  DpfFont messageFont{*this};
};

}  // namespace

int main() {
  DescribeKeys(kScrollerKeys);
  DemoScreen screen;
  screen.Run();
  screen.Destroy();
  return 0;
}
