// The I/O port space of the emulated PC; devices register one small handler per port.
#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>

namespace machine {

class Ports {
 public:
  using In = std::function<uint8_t()>;
  using Out = std::function<void(uint8_t)>;

  void Register(uint16_t port, In in, Out out);
  // A port without a device reads FFh and ignores writes, like an open bus.
  uint8_t Read(uint16_t port);
  void Write(uint16_t port, uint8_t value);

 private:
  struct Handler {
    In in;
    Out out;
  };
  std::unordered_map<uint16_t, Handler> handlers_;
};

}  // namespace machine
