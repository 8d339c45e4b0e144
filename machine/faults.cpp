/*
 * Ends the program on a fault with a one-line message, which RaiseFault hands to a replaceable
 * handler first.
 */
#include <glyf/machine/faults.h>

#include <cstdio>
#include <cstdlib>

namespace machine {

namespace {
FaultHandler currentHandler = DefaultFaultHandler;
}

void DefaultFaultHandler(const std::string& message) {
  // std::_Exit flushes no streams, so pending output would be lost without this.
  std::fflush(stdout);
  std::fprintf(stderr, "%s\n", message.c_str());
  std::fflush(stderr);
  std::_Exit(13);
}

void SetFaultHandler(FaultHandler handler) {
  // Null restores the default handler, so currentHandler can always be called.
  currentHandler = handler ? handler : DefaultFaultHandler;
}

void RaiseFault(const std::string& message) {
  currentHandler(message);
  DefaultFaultHandler(message);  // a handler that returns still ends the program
}

void ProtectionFault(uint16_t selector, uint32_t offset, uint32_t length, const char* reason) {
  char line[160];
  // A longer message is cut to fit the buffer.
  std::snprintf(line, sizeof line,
                "general protection fault: selector %04Xh offset %08Xh (%u bytes): %s", selector,
                offset, length, reason);
  RaiseFault(line);
}

}  // namespace machine
