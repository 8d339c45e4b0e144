// Test support: every test starts on a fresh emulated PC with the library started on it.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include <glyf/machine/pc.h>

namespace glyf::test {

// A protection fault, thrown instead of ending the test program.
struct FaultRaised : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Replaces the machine, restarts the library on it, and makes faults throw FaultRaised.
machine::Pc& FreshMachine(const machine::Settings& settings = machine::Settings{});

class MachineTest : public ::testing::Test {
 protected:
  void SetUp() override { pc_ = &FreshMachine(); }
  machine::Pc& pc() { return *pc_; }

 private:
  machine::Pc* pc_ = nullptr;
};

}  // namespace glyf::test
