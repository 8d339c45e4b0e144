/*
 * Puts a test on a newly reset machine whose protection faults surface as C++ exceptions.
 */
#include "support/machine_test.h"

#include <glyf/screen/startup.h>

namespace glyf::test {

namespace {
[[noreturn]] void ThrowFault(const std::string& message) {
  throw FaultRaised(message);
}
}  // namespace

machine::Pc& FreshMachine(const machine::Settings& settings) {
  machine::Settings s = settings;
  if (s.display.empty()) s.display = "none";
  machine::Pc& pc = machine::Reset(s);
  // Set before LibraryStartup, so a fault during startup throws too.
  machine::SetFaultHandler(ThrowFault);
  LibraryStartup();
  return pc;
}

}  // namespace glyf::test
