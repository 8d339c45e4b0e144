// Presenters show the emulated display and deliver keys: a real window, headless PNG
// frames, or nothing (scripted keys only). Every place where a program waits is here: the
// keyboard BIOS calls WaitForKey when a program waits for a key, and the input status port
// calls WaitUntil when a program polls for the next retrace. Those are where a presenter
// may block (a window sleeps in real time; headless the virtual clock jumps).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <glyf/machine/display/frame.h>
#include <glyf/machine/key_script.h>
#include <glyf/machine/settings.h>

namespace machine {

class KeyboardController;
class MouseDriver;

/// The machine's time as presenters see it (the input status port provides it).
class MachineTime {
 public:
  virtual ~MachineTime() = default;
  /// Nanoseconds on the machine's clock.
  virtual uint64_t Now() = 0;
  /// Moves a virtual clock forward to `time` (a real-time clock is left alone).
  virtual void AdvanceTo(uint64_t time) = 0;
  /// Retraces begun since the machine started.
  virtual uint64_t Retraces() = 0;
  /// When retrace `n` (counted from 1) begins, or began.
  virtual uint64_t RetraceStart(uint64_t n) = 0;
};

class Presenter {
 public:
  virtual ~Presenter() = default;
  /// The machine gives its presenter its time once made; without it, scripted keys are
  /// ready at once.
  void SetTime(MachineTime* time) { time_ = time; }
  /// The machine gives its presenter the devices that key presses and releases (as make
  /// and break codes) and the pointer's motion and buttons go to.
  void SetInput(KeyboardController* keys, MouseDriver* mouse) {
    keyCodes_ = keys;
    mouse_ = mouse;
  }
  /// True when the machine's clock should follow real time (a window); false for a
  /// virtual clock (headless).
  virtual bool RealTime() const { return false; }
  /// The program polls for a retrace that begins at `time`: bring the clock there. The
  /// virtual clock jumps; a window sleeps until then while it keeps handling its events.
  virtual void WaitUntil(uint64_t time) {
    if (time_) time_->AdvanceTo(time);
  }
  /// A retrace wait: the first input status read that sees the retrace after one that did
  /// not. A window shows the display here; headless frames may be written.
  virtual void RetraceWait() {}
  // The program waits for a key and none is queued: show the display, return the next key
  // as a BIOS key word (scan code high, character low).
  virtual uint16_t WaitForKey() = 0;
  // A key that arrived meanwhile, without waiting (a program polling the keyboard).
  virtual std::optional<uint16_t> PollKey() { return std::nullopt; }
  /// Takes in the input that arrived (pointer motion and buttons, key releases) without
  /// waiting; keys pressed wait for PollKey.
  virtual void PollEvents() {}
  // The card entered another mode (text mode 3 closes a window).
  virtual void ModeChanged() {}
  /// What the program's keys do, as the program tells it ("any key ends"); a window shows
  /// it in its title.
  virtual void SetKeyHelp(const std::string& text) { (void)text; }
  /// The program read the machine's time without waiting (the tick count): a presenter on
  /// real time may let its display run meanwhile.
  virtual void Polled() {}

 protected:
  /// Takes the next scripted key for a key wait, first moving the clock to the retrace the
  /// key waits for; Escape once the script is used up.
  uint16_t WaitForScriptedKey(KeyScript& keys);
  /// The next scripted key if its retrace has come (Escape once the script is used up).
  std::optional<uint16_t> PollScriptedKey(KeyScript& keys);
  /// Takes the next scripted entry and sends its codes: its key when it presses one,
  /// nothing for a release alone.
  std::optional<uint16_t> TakeScriptedKey(KeyScript& keys);
  /// Sends a key's make code (`press`) and then its break code (`release`) to port 60h.
  void SendKeyCodes(uint16_t key, bool press, bool release);

  MachineTime* time_ = nullptr;
  KeyboardController* keyCodes_ = nullptr;  ///< where make and break codes go, or none
  MouseDriver* mouse_ = nullptr;            ///< where pointer events go, or none
};

/// Delivers the scripted keys, to waits and polls alike, and shows nothing
/// (GLYF_DISPLAY=none).
class ScriptedPresenter : public Presenter {
 public:
  /// A presenter typing `keys`.
  explicit ScriptedPresenter(KeyScript keys) : keys_(std::move(keys)) {}
  uint16_t WaitForKey() override { return WaitForScriptedKey(keys_); }
  std::optional<uint16_t> PollKey() override { return PollScriptedKey(keys_); }

 private:
  KeyScript keys_;
};

// Where a presenter finds the picture to show (the card's visible frame).
using FrameSource = std::function<Frame()>;

// The presenter the settings ask for, showing the frames of `frames`. An unknown
// GLYF_DISPLAY value, or a window asked for where none can be opened, ends the program
// with a one-line error (exit code 2).
std::unique_ptr<Presenter> MakePresenter(const Settings& settings, FrameSource frames);

}  // namespace machine
