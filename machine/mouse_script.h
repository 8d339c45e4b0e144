// Scripted mouse events (GLYF_MOUSE): entries separated by semicolons, `move:X,Y` (a
// position in the current mode's pixels), `down:BUTTON` and `up:BUTTON` (left, right or
// middle). An entry may carry a time in retraces, `down:left@70`: it is not taken before
// that retrace. The mouse driver takes one entry at each of its calls that report the
// mouse, so that a program polling the mouse sees every step.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

namespace machine {

/// One scripted mouse event.
struct MouseEvent {
  /// What the event does.
  enum class Kind { Move, Down, Up };
  Kind kind = Kind::Move;  ///< a move, a press or a release
  int x = 0;               ///< the position of a move, in the mode's pixels
  int y = 0;               ///< the row of a move, in the mode's pixels
  int button = 0;          ///< the button of a press or release: 0 left, 1 right, 2 middle
  uint64_t retrace = 0;    ///< not taken before this retrace (0: at once)
};

/// Parses a mouse script; nothing for text that is not one (`error` says which entry).
std::optional<std::deque<MouseEvent>> ParseMouseScript(const std::string& script,
                                                       std::string& error);

/// The largest coordinate a move may name.
constexpr int kMaxMouseCoordinate = 65535;

}  // namespace machine
