// Pacing on the display: the vertical retrace as the VGA's input status register shows it.
#pragma once

namespace glyf {

/// Waits for the start of the next vertical retrace, polling port 3DAh: first for the end
/// of a retrace in progress, then for bit 3 to be set again.
void WaitRetrace();

}  // namespace glyf
