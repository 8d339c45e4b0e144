// The display in a window (SDL2): the frame scaled to fit the screen (or by GLYF_SCALE),
// its aspect kept (mode 13h's tall pixels shown 4:3), nearest-neighbour. The window shows
// the display while the program waits for a key, sleeping on window events with a periodic
// refresh, and at each retrace wait (at most at the screen's refresh rate), and turns real
// key presses into BIOS key words. The machine's clock follows real time: a program polling
// for the retrace sleeps here until it comes. Closing the window delivers Escape; text mode
// closes it.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include <glyf/machine/display/presenter.h>
#include <glyf/machine/key_script.h>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace machine {

struct WindowSize {
  int width = 0, height = 0;
};

// The window size for a width × height frame whose pixels are `pixelAspect` as wide as
// tall: `scale` times the frame with its rows stretched to square the pixels, or for scale
// 0 the largest whole multiple that fits a usable screen area (a fraction when even one
// does not fit; the frame itself when the screen size is unknown).
WindowSize FitWindow(uint16_t width, uint16_t height, double pixelAspect, int scale,
                     int usableWidth, int usableHeight);

/// The largest whole scale up to `scale` whose window (as FitWindow makes it) fits the usable
/// screen area: `scale` itself when it fits or the area is unknown, 0 (fit the screen) when
/// not even 1 fits.
int ScaleThatFits(uint16_t width, uint16_t height, double pixelAspect, int scale, int usableWidth,
                  int usableHeight);

/// The window title: the program's name, the mode, then what its keys do when the program
/// said ("glyfdem1 - 640x480 mode 101h - any key ends").
std::string WindowTitle(const std::string& program, uint16_t width, uint16_t height, uint16_t mode,
                        const std::string& keyHelp = "");

class SdlWindow : public Presenter {
 public:
  // Starts SDL's video and creates a hidden window; nullptr, with the reason in `error`,
  // when no display can be opened. Key waits in text mode take the scripted keys.
  static std::unique_ptr<SdlWindow> Open(std::string program, int scale, KeyScript keys,
                                         FrameSource frames, std::string& error);
  ~SdlWindow() override;

  uint16_t WaitForKey() override;
  std::optional<uint16_t> PollKey() override;
  void ModeChanged() override;
  bool RealTime() const override { return true; }
  void WaitUntil(uint64_t time) override;
  void RetraceWait() override;
  void SetKeyHelp(const std::string& text) override;
  void PollEvents() override;

 private:
  SdlWindow(std::string program, int scale, KeyScript keys, FrameSource frames);
  bool OpenWindow(std::string& error);
  void CloseWindow();
  // Shows the window for the frame's mode (created, sized and titled when the mode changed)
  // and draws the frame; false when the window cannot be created again.
  bool ShowFrame(const Frame& frame);
  void Present();
  void Handle(const SDL_Event& event);
  void Deliver(uint16_t key);
  std::optional<uint16_t> TakeKey();
  // A key's make or break code to port 60h.
  void SendKeyCode(uint16_t usage, bool released);
  // The pointer at a window position: to the mouse in the mode's pixels (outside the
  // picture, at its nearest edge).
  void PointerAt(int windowX, int windowY);
  // The window system failed: one line on standard error, then the program ends with exit
  // code 1, leaving SDL's objects alone (tearing them down may not return).
  [[noreturn]] void Fail(const std::string& message);

  enum class Text { None, Expected, Swallowed };  // what to do with a key press's text

  std::string program_;
  std::string keyHelp_;
  int scale_;
  bool scaleNoted_ = false;  // the note that GLYF_SCALE was lowered is written once
  bool failed_ = false;
  KeyScript keys_;
  FrameSource frames_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  bool shown_ = false;  // the window is on screen, showing the mode below
  uint16_t mode_ = 0, width_ = 0, height_ = 0;
  int viewWidth_ = 0, viewHeight_ = 0;  // the frame with square pixels
  bool closedByUser_ = false;
  uint32_t lastPresent_ = 0;
  int destX_ = 0, destY_ = 0, destWidth_ = 0, destHeight_ = 0;  // where the frame is drawn,
                                                                // in the renderer's pixels
  uint64_t refreshNs_ = 1000000000 / 60;  // one refresh of the screen the window is on
  uint64_t nextRetraceShow_ = 0;          // machine time from which a retrace shows a frame
  Text text_ = Text::None;
  uint8_t textScanCode_ = 0;
  std::deque<uint16_t> pressed_;  // key presses not yet delivered
};

}  // namespace machine
