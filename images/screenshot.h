// Screenshots: what a VesaScreen shows, saved as a picture.
#pragma once

#include <string>

#include <glyf/images/picture.h>
#include <glyf/vesa/vesa_screen.h>

namespace glyf {

/// Saves the screen's whole mode (its frame in video memory) with the DAC's palette,
/// widened to 8 bits, in the format the name's extension chooses.
PictureResult SaveScreenshot(const std::string& fileName, VesaScreen& screen);

}  // namespace glyf
