// Presenters show the emulated display and deliver keys: a real window, headless PNG
// frames, or nothing (scripted keys only). The keyboard BIOS calls them when a program
// waits for a key; that one wait is where a presenter may block.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include <glyf/machine/display/frame.h>
#include <glyf/machine/key_script.h>
#include <glyf/machine/settings.h>

namespace machine {

class Presenter {
 public:
  virtual ~Presenter() = default;
  // The program waits for a key and none is queued: show the display, return the next key
  // as a BIOS key word (scan code high, character low).
  virtual uint16_t WaitForKey() = 0;
  // A key that arrived meanwhile, without waiting (a program polling the keyboard).
  virtual std::optional<uint16_t> PollKey() { return std::nullopt; }
  // The card entered another mode (text mode 3 closes a window).
  virtual void ModeChanged() {}
};

// Delivers the scripted keys and shows nothing (GLYF_DISPLAY=none).
class ScriptedPresenter : public Presenter {
 public:
  explicit ScriptedPresenter(KeyScript keys) : keys_(std::move(keys)) {}
  uint16_t WaitForKey() override { return keys_.Next(); }

 private:
  KeyScript keys_;
};

// Where a presenter finds the picture to show (the card's visible frame).
using FrameSource = std::function<Frame()>;

// The presenter the settings ask for, showing the current machine's display. An unknown
// GLYF_DISPLAY value, or a window asked for where none can be opened, ends the program
// with a one-line error (exit code 2).
std::unique_ptr<Presenter> MakePresenter(const Settings& settings);
// The same, showing the frames of `frames`.
std::unique_ptr<Presenter> MakePresenter(const Settings& settings, FrameSource frames);

}  // namespace machine
