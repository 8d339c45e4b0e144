#include "machine/real_mode.h"

namespace machine {

void RealModeServices::Call(uint8_t vector, RealModeBlock& block) {
  auto it = interrupts_.find(vector);
  if (it != interrupts_.end()) it->second(block);
}

const RealModeServices::Routine* RealModeServices::RoutineAt(uint32_t linear) const {
  auto it = routines_.find(linear);
  return it == routines_.end() ? nullptr : &it->second;
}

}  // namespace machine
