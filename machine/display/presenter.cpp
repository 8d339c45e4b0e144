#include <glyf/machine/display/presenter.h>

namespace machine {

uint16_t Presenter::WaitForScriptedKey(KeyScript& keys) {
  const ScriptedKey entry = keys.NextEntry();
  if (time_ && entry.retrace > time_->Retraces())
    time_->AdvanceTo(time_->RetraceStart(entry.retrace));
  return entry.key;
}

std::optional<uint16_t> Presenter::PollScriptedKey(KeyScript& keys) {
  if (time_ && keys.Front().retrace > time_->Retraces()) return std::nullopt;
  return keys.NextEntry().key;
}

}  // namespace machine
