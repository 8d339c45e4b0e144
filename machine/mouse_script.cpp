/*
 * Turns the text of a mouse script into a queue of events. ParseMouseScript cuts the text at
 * semicolons and hands each nonempty piece to ParseEntry, which takes off the time, splits the
 * verb from its argument and leaves button names to ButtonOf. The first entry that does not parse
 * ends the work, and the events gathered before it are dropped.
 */
#include <glyf/machine/mouse_script.h>

#include <glyf/machine/settings.h>

namespace machine {

namespace {

std::optional<int> ButtonOf(const std::string& name) {
  if (name == "left") return 0;
  if (name == "right") return 1;
  if (name == "middle") return 2;
  return std::nullopt;
}

std::optional<MouseEvent> ParseEntry(std::string entry) {
  MouseEvent event;
  // The time comes off first, so that the rest parses the same with or without one: "down:left@70"
  // sets retrace 70 and leaves "down:left".
  if (size_t at = entry.find('@'); at != std::string::npos) {
    std::optional<int64_t> time =
        WholeNumberFromText(entry.substr(at + 1), 0, int64_t(1000000000000));
    if (!time) return std::nullopt;
    event.retrace = uint64_t(*time);
    entry.resize(at);
  }
  const size_t colon = entry.find(':');
  if (colon == std::string::npos) return std::nullopt;
  const std::string verb = entry.substr(0, colon), rest = entry.substr(colon + 1);
  if (verb == "move") {
    const size_t comma = rest.find(',');
    if (comma == std::string::npos) return std::nullopt;
    std::optional<int64_t> x = WholeNumberFromText(rest.substr(0, comma), 0, kMaxMouseCoordinate);
    std::optional<int64_t> y = WholeNumberFromText(rest.substr(comma + 1), 0, kMaxMouseCoordinate);
    if (!x || !y) return std::nullopt;
    event.kind = MouseEvent::Kind::Move;
    event.x = int(*x);
    event.y = int(*y);
    return event;
  }
  if (verb != "down" && verb != "up") return std::nullopt;
  std::optional<int> button = ButtonOf(rest);
  if (!button) return std::nullopt;
  event.kind = verb == "down" ? MouseEvent::Kind::Down : MouseEvent::Kind::Up;
  event.button = *button;
  return event;
}

}  // namespace

std::optional<std::deque<MouseEvent>> ParseMouseScript(const std::string& script,
                                                       std::string& error) {
  std::deque<MouseEvent> events;
  size_t start = 0;
  for (;;) {
    const size_t semicolon = script.find(';', start);
    const std::string entry = script.substr(
        start, semicolon == std::string::npos ? std::string::npos : semicolon - start);
    // Empty pieces are skipped: an empty script gives an empty queue rather than a failure, and
    // "down:left;" gives one event.
    if (!entry.empty()) {
      std::optional<MouseEvent> event = ParseEntry(entry);
      if (!event) {
        error = entry;
        return std::nullopt;
      }
      events.push_back(*event);
    }
    if (semicolon == std::string::npos) break;
    start = semicolon + 1;
  }
  return events;
}

}  // namespace machine
