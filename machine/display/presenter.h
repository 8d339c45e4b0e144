// Presenters show the emulated display and deliver keys: a real window, headless PNG
// frames, or nothing (scripted keys only). The keyboard BIOS calls them when a program
// waits for a key; that one wait is where a presenter may block.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "machine/key_script.h"
#include "machine/settings.h"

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

// The presenter the settings ask for.
std::unique_ptr<Presenter> MakePresenter(const Settings& settings);

}  // namespace machine
