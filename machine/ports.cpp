/*
 * Sends each port access to the handler registered for that port number, if it has one for that
 * direction.
 */
#include <glyf/machine/ports.h>

namespace machine {

void Ports::Register(uint16_t port, In in, Out out) {
  // Registering a port again replaces both of its handlers.
  handlers_[port] = Handler{std::move(in), std::move(out)};
}

uint8_t Ports::Read(uint16_t port) {
  auto it = handlers_.find(port);
  return it != handlers_.end() && it->second.in ? it->second.in() : 0xFF;
}

void Ports::Write(uint16_t port, uint8_t value) {
  auto it = handlers_.find(port);
  if (it != handlers_.end() && it->second.out) it->second.out(value);
}

}  // namespace machine
