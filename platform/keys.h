// The key routines. KeyReady and GetKey call the routines held in two library variables,
// set to the keyboard-BIOS versions at start-up, so that a program can replace them.
#pragma once

#include <cstdint>

namespace glyf {

using KeyReadyFunction = bool (*)();
using GetKeyFunction = uint8_t (*)();

extern KeyReadyFunction KeyReadyRoutine;
extern GetKeyFunction GetKeyRoutine;

// True when a key waits (interrupt 16h, AH = 11h).
bool KeyReady();
// Waits for a key and returns its character (AH = 00h). An extended key returns 0 and puts
// its scan code back as a key of its own (AH = 05h), so the next call returns the scan code.
uint8_t GetKey();

/// Tells the display what the program's keys do ("any key ends"); a window shows it in its
/// title after the program and the mode.
void DescribeKeys(const char* text);

// The keyboard-BIOS versions that start-up installs.
bool BiosKeyReady();
uint8_t BiosGetKey();
void InstallKeyRoutines();

}  // namespace glyf
