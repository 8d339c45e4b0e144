// Puts the card of the configured profile into a new machine.
#include <cstdio>
#include <cstdlib>

#include <glyf/machine/card_profiles.h>
#include <glyf/machine/vbe_bios.h>
#include <glyf/machine/vga_card.h>
#include <glyf/machine/video.h>

namespace machine {

void InstallCard(Pc& pc, const CardProfile& profile) {
  pc.video.reset();
  auto card = std::make_unique<VgaCard>(pc, profile);
  VgaCard& installed = *card;
  pc.video = std::move(card);
  installed.dac().Attach(pc.ports);
  InstallVideoBios(pc, installed);
}

void InstallVideo(Pc& pc) {
  const CardProfile* profile = FindCardProfile(pc.settings.card);
  if (!profile) {
    std::fprintf(stderr, "glyf: unknown card profile \"%s\" in GLYF_CARD (known: %s)\n",
                 pc.settings.card.c_str(), CardProfileNames().c_str());
    std::exit(2);
  }
  InstallCard(pc, *profile);
}

}  // namespace machine
