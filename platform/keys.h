// The key routines. KeyReady and GetKey call the routines held in two library variables,
// set to the keyboard-BIOS versions at start-up, so that a program can replace them.
#pragma once

#include <cstdint>

namespace glyf {

/// A routine that tells whether a key waits.
using KeyReadyFunction = bool (*)();
/// A routine that waits for a key and returns it.
using GetKeyFunction = uint8_t (*)();

/// The routine KeyReady calls.
extern KeyReadyFunction KeyReadyRoutine;
/// The routine GetKey calls.
extern GetKeyFunction GetKeyRoutine;

/// True when a key waits (interrupt 16h, AH = 11h).
bool KeyReady();
/// Waits for a key and returns its character (AH = 00h). An extended key returns 0 and puts
/// its scan code back as a key of its own (AH = 05h), so the next call returns the scan code.
uint8_t GetKey();

/// Tells the display what the program's keys do ("any key ends"); a window shows it in its
/// title after the program and the mode.
void DescribeKeys(const char* text);

/// KeyReady through the keyboard BIOS, the routine start-up installs.
bool BiosKeyReady();
/// GetKey through the keyboard BIOS, the routine start-up installs.
uint8_t BiosGetKey();
/// Sets KeyReadyRoutine and GetKeyRoutine to the keyboard-BIOS versions.
void InstallKeyRoutines();

}  // namespace glyf
