// The video card and its BIOS: installed into a new machine according to settings.card.
#pragma once

namespace machine {

class Pc;

// Installs the card of the profile the settings name (video memory, VGA window, ports,
// video BIOS on interrupt 10h, window routine in ROM). Ends the program with a one-line
// error for an unknown profile name.
void InstallVideo(Pc& pc);

}  // namespace machine
