// The display on a page's canvas (the browser build): the frame through the DAC to RGBA,
// shown at each key wait and whenever the page gets its turn. Key presses on the page
// become BIOS key words through the keyboard table the window uses, and key presses and
// releases make and break codes; the pointer over the canvas goes to the mouse driver. The
// machine's clock is real time, the page's. The key wait gives the page its turn until a key comes;
// a retrace wait gives it when the retrace would come after the page's next display refresh; a
// polling program (keys, the input status, the tick count) gives it once a display refresh
// has passed since its last turn. So the page gets a turn at least once per refresh while a
// program runs and waits, and at most once per refresh while it polls: the tab never
// freezes. Scripted keys (keys= in the page's address) are typed first, one per wait, each
// once its retrace has come and a refresh has shown its frame; then the keys typed on the
// page.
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
  // A key typed meanwhile (or a scripted key whose retrace has come).
  std::optional<uint16_t> PollKey() override;
  bool RealTime() const override { return true; }
  // The program polls for a retrace that begins at `time` (machine nanoseconds).
  void WaitUntil(uint64_t time) override;
  void RetraceWait() override;
  void Polled() override;
  void ModeChanged() override;
  void SetKeyHelp(const std::string& text) override;
  // Takes the pointer's motion and buttons to the mouse driver and key presses and releases
  // to the keyboard controller, as make and break codes.
  void PollEvents() override;

 private:
  void Show();
  std::optional<uint16_t> TakeKey();  // the oldest page key press that gives a key word
  void Turn();                        // shows the frame; the page's turn until it refreshes
  void TurnOncePerRefresh();          // Turn, once a refresh has passed since the last

  std::string program_;
  int scale_;
  KeyScript keys_;
  FrameSource frames_;
  RgbaPalette palette_;
  std::vector<uint8_t> rgba_;
  unsigned waits_ = 0;
  double lastTurn_ = 0;  // page milliseconds
  uint8_t buttons_ = 0;  // the buttons the mouse driver was last told of
};

}  // namespace machine
