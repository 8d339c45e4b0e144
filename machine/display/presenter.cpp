/*
 * Feeds scripted keys to waits and polls, sending each entry's make and break codes before its key
 * word is returned.
 */
#include <glyf/machine/display/presenter.h>

#include <glyf/machine/keyboard_controller.h>

namespace machine {

void Presenter::SendKeyCodes(uint16_t key, bool press, bool release) {
  if (!keyCodes_) return;
  bool grey = false;
  const uint8_t make = MakeCodeOf(key, grey);
  if (press) keyCodes_->Key(make, false, grey);
  if (release) keyCodes_->Key(make, true, grey);
}

std::optional<uint16_t> Presenter::TakeScriptedKey(KeyScript& keys) {
  const ScriptedKey entry = keys.NextEntry();
  SendKeyCodes(entry.key, entry.press, entry.release);
  if (!entry.press) return std::nullopt;
  return entry.key;
}

// Entries that are releases alone send their code and the loop goes on to the next press.
uint16_t Presenter::WaitForScriptedKey(KeyScript& keys) {
  for (;;) {
    const ScriptedKey entry = keys.NextEntry();
    if (time_ && entry.retrace > time_->Retraces())
      time_->AdvanceTo(time_->RetraceStart(entry.retrace));
    SendKeyCodes(entry.key, entry.press, entry.release);
    if (entry.press) return entry.key;
  }
}

std::optional<uint16_t> Presenter::PollScriptedKey(KeyScript& keys) {
  for (;;) {
    // Front looks without taking, so a key whose retrace is still ahead stays queued for a later
    // poll.
    if (time_ && keys.Front().retrace > time_->Retraces()) return std::nullopt;
    if (std::optional<uint16_t> key = TakeScriptedKey(keys)) return key;
  }
}

}  // namespace machine
