#include "machine/display/presenter.h"

namespace machine {

std::unique_ptr<Presenter> MakePresenter(const Settings& settings) {
  return std::make_unique<ScriptedPresenter>(KeyScript(settings.keys));
}

}  // namespace machine
