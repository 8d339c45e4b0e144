// Headless frames: each time the program waits for a key with none queued, the display is
// written as `<folder>/<program>-<NNN>.png` (000, 001, ...) and the next scripted key is
// delivered (Escape once the script is used up), once its retrace has come. A program that
// polls the keyboard gives its frame too: a poll writes one when none was written since the
// last key was taken. With frames at retraces (GLYF_FRAMES_AT=retrace) every retrace wait
// writes one as well, and polls do not. In text mode there is no picture: nothing is
// written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glyf/machine/display/frame_file.h>
#include <glyf/machine/display/presenter.h>
#include <glyf/machine/key_script.h>

namespace machine {

// Writes the frame as an 8-bit indexed PNG: one palette index per pixel, a PLTE of the 256
// DAC entries widened to 8 bits, and a pHYs chunk giving the pixel aspect when pixels are
// not square. The file is written to a temporary name of its own beside it and renamed into
// place (machine/display/frame_file.h), so a failed write never leaves a partial picture and
// no link is followed. False, with a one-line reason in `error`, when it cannot be written or
// the frame holds no picture.
bool WriteIndexedPng(const Frame& frame, const std::string& path, std::string& error,
                     const TemporaryNames& names = DefaultTemporaryName);

/// Makes the frames folder (and its parents) when missing; false with a one-line reason
/// when the name is a link to nothing or something other than a folder.
bool MakeFramesFolder(const std::string& folder, std::string& error);

// Pixels per unit (x, y) of a pHYs chunk for a pixel aspect (width / height of one pixel):
// the smallest whole numbers with y / x equal to the aspect, or the closest with x <= 1000.
struct PixelsPerUnit {
  uint32_t x = 1, y = 1;
};
PixelsPerUnit PixelsPerUnitOf(double pixelAspect);

class PngPresenter : public Presenter {
 public:
  PngPresenter(std::string folder, std::string program, KeyScript keys, FrameSource frames,
               bool framesAtRetrace = false);
  // Writes the frame (graphics modes only), then returns the next scripted key. A frame
  // that cannot be written ends the program with a one-line error (exit code 2).
  uint16_t WaitForKey() override;
  /// The next scripted key if its retrace has come, after the frame a poll owes.
  std::optional<uint16_t> PollKey() override;
  /// Writes a frame when frames are written at retraces.
  void RetraceWait() override;
  // The name the next frame gets.
  std::string NextFramePath() const;
  /// Frames show the mouse cursor while the program shows it (GLYF_CURSOR=on).
  void SetCursorShown(bool shown) { cursorShown_ = shown; }

 private:
  std::string folder_;
  std::string program_;
  void WriteFrame();

  KeyScript keys_;
  FrameSource frames_;
  bool framesAtRetrace_;
  bool frameSinceKey_ = false;  // a frame was written since the last key was taken
  unsigned next_ = 0;
  bool cursorShown_ = false;
  std::vector<uint8_t> withCursor_;  // a frame's pixels with the cursor drawn in
};

}  // namespace machine
