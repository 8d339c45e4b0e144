// Until the card exists: a video BIOS that answers every function as not supported.
#include "machine/pc.h"
#include "machine/video.h"

namespace machine {

void InstallVideo(Pc& pc) {
  pc.realMode.SetInterrupt(0x10, [](RealModeBlock& b) {
    if (b.ah() == 0x4F) b.set_al(0x00);  // VBE: function not supported
  });
}

}  // namespace machine
