/*
 * Dispatches interrupts by vector and finds ROM routines by their exact linear address.
 */
#include <glyf/machine/real_mode.h>

namespace machine {

void RealModeServices::Call(uint8_t vector, RealModeBlock& block) {
  if (const Interrupt& handler = interrupts_[vector]) handler(block);
}

const RealModeServices::Routine* RealModeServices::RoutineAt(uint32_t linear) const {
  if (lastRoutine_ && lastLinear_ == linear) return lastRoutine_;
  auto it = routines_.find(linear);
  if (it == routines_.end()) return nullptr;
  // Only hits are remembered; SetRoutine and ClearRoutine drop the pointer when the map changes.
  lastLinear_ = linear;
  lastRoutine_ = &it->second;
  return lastRoutine_;
}

}  // namespace machine
