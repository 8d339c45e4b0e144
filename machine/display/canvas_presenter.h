// The display on a page's canvas (the browser build): the frame through the DAC to RGBA,
// shown at each key wait and at most once per display refresh while the program polls.
// Key presses on the page become BIOS key words through the keyboard table the window uses.
// The key wait gives the page its turn until a key comes; a polling program gives it at most
// once per display refresh, so the tab never freezes. Scripted keys (keys= in the page's
// address) are typed first, one per wait, each after a refresh shows its frame; then the
// keys typed on the page.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glyf/machine/display/frame_rgb.h>
#include <glyf/machine/display/presenter.h>
#include <glyf/machine/key_script.h>

namespace machine {

class CanvasPresenter : public Presenter {
 public:
  CanvasPresenter(std::string program, int scale, KeyScript keys, FrameSource frames);

  // Shows the frame, says "waiting for a key (N)" (N counting the waits from 1), and gives
  // the page its turn until a key comes.
  uint16_t WaitForKey() override;
  // A key typed meanwhile; once a display refresh has passed since the page last had its
  // turn, shows the frame and gives it another.
  std::optional<uint16_t> PollKey() override;
  void ModeChanged() override;

 private:
  void Show();
  std::optional<uint16_t> TakeKey();  // the oldest page key press that gives a key word
  void Refresh();                     // the page's turn until its next display refresh

  std::string program_;
  int scale_;
  KeyScript keys_;
  FrameSource frames_;
  RgbaPalette palette_;
  std::vector<uint8_t> rgba_;
  unsigned waits_ = 0;
  double lastTurn_ = 0;
};

}  // namespace machine
