// Puts the card of the configured profile into a new machine.
#include <cstdio>
#include <cstdlib>

#include <glyf/machine/card_profiles.h>
#include <glyf/machine/settings.h>
#include <glyf/machine/vbe_bios.h>
#include <glyf/machine/vga_card.h>
#include <glyf/machine/video.h>

namespace machine {

void InstallCard(Pc& pc, const CardProfile& profile) {
  // The old card goes first: its destructor unmaps the A0000h window, which would take away the
  // new card's mapping if it ran later.
  pc.video.reset();
  auto card = std::make_unique<VgaCard>(pc, profile);
  // Taken before the move, which leaves card null; the object itself stays where it is.
  VgaCard& installed = *card;
  pc.video = std::move(card);
  installed.dac().Attach(pc.ports);
  InstallVideoBios(pc, installed);
}

void InstallVideo(Pc& pc) {
  const CardProfile* profile = FindCardProfile(pc.settings.card);
  if (!profile) RejectSetting("GLYF_CARD", pc.settings.card, CardProfileNames());
  InstallCard(pc, *profile);
}

}  // namespace machine
