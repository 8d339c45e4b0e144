/*
 * Shows the emulated display in one SDL window and turns the host's keys and pointer into what the
 * machine reads. Open starts the video and creates the window hidden; ShowFrame reveals it with a
 * picture, rebuilds texture and geometry when the mode or size changes, converts the pixels and
 * ends in Present. Events go through Handle, which queues key words in pressed_ for WaitForKey and
 * PollKey, and passes key codes and pointer positions straight on. Present leaves behind the
 * rectangle it drew to, which PointerAt needs. Once closedByUser_ is set it stays set, and no
 * frame is shown again.
 */
#include <glyf/machine/display/sdl_window.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <glyf/machine/display/cursor.h>
#include <glyf/machine/display/frame_rgb.h>
#include <glyf/machine/display/sdl_keys.h>
#include <glyf/machine/keyboard_controller.h>
#include <glyf/machine/mouse_driver.h>

namespace machine {

namespace {

constexpr uint32_t kRefreshMs = 1000;    // redraw while waiting, in case the screen lost it
constexpr uint32_t kPollRefreshMs = 33;  // redraw of a program that polls the keyboard
constexpr size_t kMaxPressed = 15;       // key presses held, like the BIOS buffer
constexpr int kTitleBarRoom = 40;        // screen height left for the window's title bar

// Video drivers whose windows nobody sees: never taken for a display.
bool ShowsNothing(const char* driver) {
  // SDL gives a null name while no video driver is running, and strcmp must not see it.
  return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
                    std::strcmp(driver, "evdev") == 0);
}

// A variable set to the empty string counts as unset.
bool Set(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

// Starts SDL's video on a driver that shows windows: the one SDL_VIDEODRIVER names, else the
// first that starts (Wayland only where its runtime folder exists, since it complains
// without one).
bool StartVideo(std::string& error) {
  // A driver named in the environment gets no fallback: if it does not start, its error is the
  // answer.
  if (Set("SDL_VIDEODRIVER")) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = SDL_GetError();
      return false;
    }
  } else {
    std::string tried;
    bool started = false;
    for (int i = 0; i < SDL_GetNumVideoDrivers() && !started; ++i) {
      const char* driver = SDL_GetVideoDriver(i);
      if (!driver || ShowsNothing(driver)) continue;
      if (std::strcmp(driver, "wayland") == 0 && !Set("XDG_RUNTIME_DIR")) continue;
      // Noted before the attempt, so the error message also names drivers that failed to start;
      // those skipped above are left out.
      tried += (tried.empty() ? "" : ", ") + std::string(driver);
      // The hint ties the next start to this one driver; without it SDL would go through its own
      // list on each pass.
      SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
      started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    if (!started) {
      error = "no display found (tried " + (tried.empty() ? std::string("none") : tried) + ")";
      return false;
    }
  }
  // This also catches a driver named in the environment, which did not pass the filter in the
  // loop. The video is already running here, so it has to be stopped before failure is reported.
  if (ShowsNothing(SDL_GetCurrentVideoDriver())) {
    error = std::string("the ") + SDL_GetCurrentVideoDriver() + " video driver shows nothing";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  return true;
}

}  // namespace

// Example: 320x200 with a pixel aspect of 5/6 is viewed as 320x240. For scale 0 on a usable
// 1920x1080, the fit is min(1920/320, 1040/240) = 4.33, cut to 4, so the window is 1280x960.
WindowSize FitWindow(uint16_t width, uint16_t height, double pixelAspect, int scale,
                     int usableWidth, int usableHeight) {
  // Written as a negation so that NaN is caught too; the division below needs a positive, finite
  // aspect.
  if (!(pixelAspect > 0) || !std::isfinite(pixelAspect)) pixelAspect = 1.0;
  const double viewWidth = width;
  const double viewHeight = height / pixelAspect;  // rows as tall as the pixels are wide
  double factor = 1.0;
  if (scale > 0) {
    factor = scale;
  } else if (usableWidth > 0 && usableHeight > kTitleBarRoom) {
    const double fit =
        std::min(usableWidth / viewWidth, (usableHeight - kTitleBarRoom) / viewHeight);
    // Whole multiples keep all pixels the same size. Below 1 the fraction has to stay, since floor
    // would make it 0.
    factor = fit >= 1.0 ? std::floor(fit) : fit;
  }
  return {std::max(1, int(std::lround(viewWidth * factor))),
          std::max(1, int(std::lround(viewHeight * factor)))};
}

// Example: scale 8 for a 320x240 view on a usable 1920x1080. 8 is too wide, 4 fits (1280x960), 6
// and 5 are too tall (1440 and 1200 against 1040), so the result is 4.
int ScaleThatFits(uint16_t width, uint16_t height, double pixelAspect, int scale, int usableWidth,
                  int usableHeight) {
  if (scale <= 0 || usableWidth <= 0 || usableHeight <= kTitleBarRoom) return scale;
  auto fits = [&](int s) {
    // With s at least 1 FitWindow multiplies by s and ignores the usable size, so the comparison
    // below is what applies the limit.
    const WindowSize size = FitWindow(width, height, pixelAspect, s, usableWidth, usableHeight);
    return size.width <= usableWidth && size.height <= usableHeight - kTitleBarRoom;
  };
  if (fits(scale)) return scale;
  // The window grows with the scale: search the largest that fits below it.
  int low = 0, high = scale;  // fits(low) or low == 0; !fits(high)
  while (high - low > 1) {
    // As high is at least low + 2, the middle lies strictly between them. It is never 0, which
    // FitWindow would take as "fit the screen".
    const int middle = low + (high - low) / 2;
    if (fits(middle)) {
      low = middle;
    } else {
      high = middle;
    }
  }
  return low;
}

std::string WindowTitle(const std::string& program, uint16_t width, uint16_t height, uint16_t mode,
                        const std::string& keyHelp) {
  // The longest text, " - 65535x65535 mode FFFFh", has 25 characters. The program name and key
  // help can be of any length, so they are joined outside the buffer.
  char text[64];
  std::snprintf(text, sizeof text, " - %ux%u mode %Xh", unsigned(width), unsigned(height),
                unsigned(mode));
  return program + text + (keyHelp.empty() ? "" : " - " + keyHelp);
}

std::unique_ptr<SdlWindow> SdlWindow::Open(std::string program, int scale, KeyScript keys,
                                           FrameSource frames, std::string& error) {
  // Set before the video starts, because SDL reads the signal hint while it initialises. The scale
  // hint below is read when a texture is created.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // Ctrl+C still ends the program
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  if (!StartVideo(error)) return nullptr;
  // Constructed only after StartVideo succeeded, since the destructor gives back one start of the
  // video subsystem.
  std::unique_ptr<SdlWindow> window(
      new SdlWindow(std::move(program), scale, std::move(keys), std::move(frames)));
  if (!window->OpenWindow(error)) return nullptr;  // its destructor stops the video again
  return window;
}

SdlWindow::SdlWindow(std::string program, int scale, KeyScript keys, FrameSource frames)
    : program_(std::move(program)),
      scale_(scale),
      keys_(std::move(keys)),
      frames_(std::move(frames)) {}

SdlWindow::~SdlWindow() {
  // Fail ends in std::exit, which destroys static objects, so this destructor can run after a
  // failure if a static owns the window.
  if (failed_) return;
  CloseWindow();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();  // also ends SDL's own helpers
}

bool SdlWindow::OpenWindow(std::string& error) {
  // The size is a placeholder: ShowFrame sets the real size, place and title before it shows the
  // window.
  window_ = SDL_CreateWindow(program_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640,
                             480, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
  if (window_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (window_ && !renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  // One test covers both failures, since without a window renderer_ is still null from the start
  // or from CloseWindow.
  if (!renderer_) {
    // Read before CloseWindow, whose SDL calls could replace the message.
    error = SDL_GetError();
    CloseWindow();
    return false;
  }
  // SDL sends the text events that Handle turns into characters only while text input is on.
  SDL_StartTextInput();
  return true;
}

void SdlWindow::Fail(const std::string& message) {
  failed_ = true;
  std::fprintf(stderr, "%s: %s\n", program_.c_str(), message.c_str());
  std::fflush(stderr);
  std::exit(1);
}

// Destroys in order of dependence: the texture belongs to the renderer, the renderer to the
// window. Cleared pointers make a second call do nothing, and let ShowFrame see that it must open
// a new window. Keys already in pressed_ are kept.
void SdlWindow::CloseWindow() {
  if (failed_) return;
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  shown_ = false;
}

// Returns false once the user has closed the window. A window that cannot be opened again does not
// return at all: it ends the program through Fail.
bool SdlWindow::ShowFrame(const Frame& frame) {
  if (closedByUser_ || failed_) return false;
  // Text mode destroys the window, so the next graphics mode arrives here without one.
  if (!window_) {
    std::string error;
    if (!OpenWindow(error)) Fail("cannot open a window: " + error);
  }
  // A new mode number counts even at the same size, because the title shows it and the pixel
  // aspect may differ.
  const bool newMode = !shown_ || !texture_ || frame.mode != mode_ || frame.width != width_ ||
                       frame.height != height_;
  if (newMode) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                 frame.width, frame.height);
    if (!texture_) {
      Fail("cannot show " + std::to_string(frame.width) + "x" + std::to_string(frame.height) +
           " pixels in the window: " + SDL_GetError());
    }
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    mode_ = frame.mode;
    width_ = frame.width;
    height_ = frame.height;
    // Scale 1 without a screen size gives the frame with square pixels, whose ratio Present keeps:
    // 320x200 at aspect 5/6 gives 320x240.
    const WindowSize view = FitWindow(frame.width, frame.height, frame.pixelAspect, 1, 0, 0);
    viewWidth_ = view.width;
    viewHeight_ = view.height;
    SDL_Rect usable{0, 0, 0, 0};
    int display = SDL_GetWindowDisplayIndex(window_);
    // Zeros mean an unknown screen, which ScaleThatFits and FitWindow treat as no limit.
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0) usable = {0, 0, 0, 0};
    const int scale =
        ScaleThatFits(frame.width, frame.height, frame.pixelAspect, scale_, usable.w, usable.h);
    if (scale != scale_ && !scaleNoted_) {
      scaleNoted_ = true;
      const std::string instead =
          scale > 0 ? "using " + std::to_string(scale) : std::string("fitting the window to it");
      std::fprintf(stderr, "%s: GLYF_SCALE=%d does not fit the screen (%dx%d); %s\n",
                   program_.c_str(), scale_, usable.w, usable.h, instead.c_str());
    }
    const WindowSize size =
        FitWindow(frame.width, frame.height, frame.pixelAspect, scale, usable.w, usable.h);
    SDL_DisplayMode screenMode;
    // A 60 Hz screen gives 16666666 ns. SDL reports 0 for an unknown rate; then the previous value
    // stays, which also avoids dividing by zero.
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &screenMode) == 0 &&
        screenMode.refresh_rate > 0)
      refreshNs_ = 1000000000u / uint64_t(screenMode.refresh_rate);
    SDL_SetWindowTitle(
        window_, WindowTitle(program_, frame.width, frame.height, frame.mode, keyHelp_).c_str());
    // The size comes before the position, since centring uses the window's size at that moment.
    SDL_SetWindowSize(window_, size.width, size.height);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED_DISPLAY(std::max(display, 0)),
                          SDL_WINDOWPOS_CENTERED_DISPLAY(std::max(display, 0)));
    SDL_ShowWindow(window_);
    SDL_RaiseWindow(window_);
    shown_ = true;
  }
  void* pixels = nullptr;
  int pitch = 0;
  // If the lock fails, the new pixels are skipped and Present draws the texture as it is.
  if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) == 0) {
    FrameToXrgb(frame, static_cast<uint8_t*>(pixels), uint32_t(pitch));
    // The cursor over the frame in the texture only; the host's own pointer is hidden
    // while the program shows it.
    int x = 0, y = 0;
    const bool cursor = mouse_ && mouse_->CursorAt(x, y);
    if (cursor)
      ForEachCursorPixel(x, y, frame.width, frame.height, [&](int px, int py, bool white) {
        // Rows are reached through the pitch, which may be larger than four bytes times the width.
        uint8_t* p = static_cast<uint8_t*>(pixels) + size_t(py) * size_t(pitch) + size_t(px) * 4;
        // Three bytes are the colour on a little-endian host and the fourth is unused. Black and
        // white are the same in any channel order.
        std::memset(p, white ? 0xFF : 0x00, 3);
      });
    SDL_ShowCursor(cursor ? SDL_DISABLE : SDL_ENABLE);
    // The new pixels reach the renderer with the unlock, so it must come before Present.
    SDL_UnlockTexture(texture_);
  }
  Present();
  return true;
}

void SdlWindow::Present() {
  // Stamped even if nothing can be drawn, so callers that test the age wait a full interval before
  // the next try.
  lastPresent_ = SDL_GetTicks();
  if (!renderer_ || !texture_ || !shown_) return;
  int outWidth = 0, outHeight = 0;
  if (SDL_GetRendererOutputSize(renderer_, &outWidth, &outHeight) != 0) return;
  // The largest rectangle of the frame's aspect that fits, centred (black bars around).
  SDL_Rect dest{0, 0, outWidth, outHeight};
  // Compares the two aspects by cross-multiplying, in 64 bits so the products cannot overflow.
  // Example: output 1920x1080 and view 320x240 give 460800 > 345600, so the width becomes 1080 *
  // 320 / 240 = 1440, with bars of 240 at each side.
  if (int64_t(outWidth) * viewHeight_ > int64_t(outHeight) * viewWidth_)
    dest.w = int(int64_t(outHeight) * viewWidth_ / viewHeight_);
  else
    dest.h = int(int64_t(outWidth) * viewHeight_ / viewWidth_);
  dest.x = (outWidth - dest.w) / 2;
  dest.y = (outHeight - dest.h) / 2;
  destX_ = dest.x;
  destY_ = dest.y;
  destWidth_ = dest.w;
  destHeight_ = dest.h;
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  // The bars are not covered by the copy, and a buffer's contents are undefined after a present,
  // so the whole output is cleared each time.
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &dest);
  SDL_RenderPresent(renderer_);
}

// When the queue is full the new key is dropped and the older ones keep their order. An Escape
// from closing the window can be dropped too; WaitForKey then answers from closedByUser_.
void SdlWindow::Deliver(uint16_t key) {
  if (pressed_.size() < kMaxPressed) pressed_.push_back(key);
}

std::optional<uint16_t> SdlWindow::TakeKey() {
  if (pressed_.empty()) return std::nullopt;
  uint16_t key = pressed_.front();
  pressed_.pop_front();
  return key;
}

// SDL's scancodes follow the USB keyboard usage numbers, so Handle can pass them as they are. A
// make code of 0 sends nothing.
void SdlWindow::SendKeyCode(uint16_t usage, bool released) {
  if (!keyCodes_) return;
  bool grey = false;
  if (uint8_t make = MakeCodeOfUsage(usage, grey)) keyCodes_->Key(make, released, grey);
}

void SdlWindow::PointerAt(int windowX, int windowY) {
  // The drawn rectangle is empty until the first Present, so earlier pointer events are ignored
  // and the divisions below have no zero divisor.
  if (!mouse_ || !window_ || !renderer_ || destWidth_ <= 0 || destHeight_ <= 0) return;
  int windowWidth = 0, windowHeight = 0, outWidth = 0, outHeight = 0;
  SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
  if (SDL_GetRendererOutputSize(renderer_, &outWidth, &outHeight) != 0 || windowWidth <= 0 ||
      windowHeight <= 0)
    return;
  // Window coordinates to the renderer's pixels (they differ on high-density screens), then
  // to the frame's.
  const int64_t outX = int64_t(windowX) * outWidth / windowWidth - destX_;
  const int64_t outY = int64_t(windowY) * outHeight / windowHeight - destY_;
  // Example: window 960 wide, output 1920, picture 1440 wide from 240, frame 320. Window x 480 is
  // output 960, 720 inside the picture, and 720 * 320 / 1440 = 160 in the frame. Positions in the
  // bars come out negative or too large and are clamped.
  const int x = int(std::clamp<int64_t>(outX * width_ / destWidth_, 0, width_ - 1));
  const int y = int(std::clamp<int64_t>(outY * height_ / destHeight_, 0, height_ - 1));
  mouse_->MoveTo(x, y);
}

// Handles waiting events without taking a key; key words stay in pressed_ for the next WaitForKey
// or PollKey.
void SdlWindow::PollEvents() {
  if (!window_ || closedByUser_) return;
  SDL_Event event;
  while (SDL_PollEvent(&event))
    Handle(event);
}

void SdlWindow::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      // Closing the last window makes SDL send both a close and a quit event. closedByUser_ lets
      // only the first one handled deliver Escape.
      if (!closedByUser_ && window_) {
        closedByUser_ = true;
        CloseWindow();
        Deliver(kKeyEscape);
      }
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        if (!closedByUser_) {
          closedByUser_ = true;
          CloseWindow();
          Deliver(kKeyEscape);
        }
      } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                 event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        // The texture still holds the last frame, so a redraw needs no new one from the machine.
        Present();
      }
      break;
    case SDL_KEYUP:
      // A release gives only a break code; key words come from presses and their text.
      SendKeyCode(uint16_t(event.key.keysym.scancode), true);
      break;
    case SDL_MOUSEMOTION:
      PointerAt(event.motion.x, event.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Left, right and middle; the wheel and further buttons are not the mouse's.
      const int button = event.button.button == SDL_BUTTON_LEFT     ? 0
                         : event.button.button == SDL_BUTTON_RIGHT  ? 1
                         : event.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                    : -1;
      if (button >= 0 && mouse_) {
        // The pointer is moved first, so the button acts at the place of the click even if no
        // motion event came before it.
        PointerAt(event.button.x, event.button.y);
        mouse_->Button(button, event.type == SDL_MOUSEBUTTONDOWN);
      }
      break;
    }
    case SDL_KEYDOWN: {
      SendKeyCode(uint16_t(event.key.keysym.scancode), false);
      // A key with a word of its own is delivered now, and its text is swallowed or it would count
      // twice. A key with only a scan code waits for the text event to supply the character. For
      // other keys, text is taken without a scan code.
      KeyPress press = TranslateKeyDown(event.key.keysym);
      if (press.key) {
        Deliver(press.key);
        text_ = Text::Swallowed;
      } else if (press.scanCode) {
        text_ = Text::Expected;
        textScanCode_ = press.scanCode;
      } else {
        text_ = Text::None;
      }
      break;
    }
    case SDL_TEXTINPUT:
      if (text_ != Text::Swallowed) {
        std::optional<uint16_t> key =
            KeyOfText(event.text.text, text_ == Text::Expected ? textScanCode_ : 0);
        if (key) Deliver(*key);
      }
      // The state covers one text event; further text without a key press is taken with scan code
      // 0.
      text_ = Text::None;
      break;
    default:
      break;
  }
}

uint16_t SdlWindow::WaitForKey() {
  if (std::optional<uint16_t> key = TakeKey()) return *key;
  // Tested after the queue, so keys typed before closing still arrive. From then on each wait
  // returns Escape at once instead of blocking.
  if (closedByUser_) return kKeyEscape;
  const Frame frame = frames_();
  if (!HasPicture(frame)) {
    CloseWindow();  // text mode: nothing to show, nobody to type into the window
    return WaitForScriptedKey(keys_);
  }
  if (!ShowFrame(frame)) return kKeyEscape;
  for (;;) {
    SDL_Event event;
    // Sleeps until an event or the refresh time. The rest of a burst is handled before the queue
    // is looked at.
    if (SDL_WaitEventTimeout(&event, int(kRefreshMs))) {
      Handle(event);
      while (SDL_PollEvent(&event))
        Handle(event);
    }
    if (std::optional<uint16_t> key = TakeKey()) return *key;
    if (closedByUser_) return kKeyEscape;
    // Unsigned subtraction stays right when the millisecond counter wraps: from FFFFFFF0h to 10h
    // is 32.
    if (SDL_GetTicks() - lastPresent_ >= kRefreshMs) Present();
  }
}

std::optional<uint16_t> SdlWindow::PollKey() {
  if (window_ && !closedByUser_) {
    SDL_Event event;
    while (SDL_PollEvent(&event))
      Handle(event);
    // A program that only polls never reaches WaitForKey's drawing, so a fresh frame is fetched
    // here, at most once per interval.
    if (shown_ && SDL_GetTicks() - lastPresent_ >= kPollRefreshMs) {
      const Frame frame = frames_();
      if (HasPicture(frame)) ShowFrame(frame);
    }
  }
  // After the window is closed this hands out the remaining keys, then nothing; unlike WaitForKey
  // it does not repeat Escape.
  return TakeKey();
}

void SdlWindow::WaitUntil(uint64_t time) {
  if (!time_) return;
  for (;;) {
    const uint64_t now = time_->Now();
    if (now >= time) return;
    // Rounded down so the sleep does not aim past the target: with 7.6 ms left it waits 7, and the
    // next pass returns with 0.6 left. An event ends the sleep early, and the loop works out the
    // rest anew.
    const int ms = int((time - now) / 1000000);
    if (ms == 0) return;  // less than a millisecond: the program's own polling covers it
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, ms)) {
      Handle(event);
      while (SDL_PollEvent(&event))
        Handle(event);
    }
  }
}

void SdlWindow::RetraceWait() {
  if (!time_ || !shown_ || closedByUser_) return;
  // Frames faster than the screen refreshes are dropped, evenly.
  const uint64_t now = time_->Now();
  if (now < nextRetraceShow_) return;
  // The next time is counted from the planned one, not from now, so small delays do not add up.
  // With a refresh of 16666666 ns, planned 100000000 and now 105000000, the next is 116666666.
  // More than one refresh late, as after a pause, the plan restarts from now. The return above
  // keeps the subtraction from going below zero.
  nextRetraceShow_ =
      now - nextRetraceShow_ > refreshNs_ ? now + refreshNs_ : nextRetraceShow_ + refreshNs_;
  const Frame frame = frames_();
  if (HasPicture(frame)) ShowFrame(frame);
}

void SdlWindow::SetKeyHelp(const std::string& text) {
  // Kept even while no window is shown, because ShowFrame builds the title from it at the next new
  // mode.
  keyHelp_ = text;
  if (window_ && shown_)
    SDL_SetWindowTitle(window_, WindowTitle(program_, width_, height_, mode_, keyHelp_).c_str());
}

void SdlWindow::ModeChanged() {
  const Frame frame = frames_();
  if (!HasPicture(frame)) {
    CloseWindow();
    return;
  }
  ShowFrame(frame);
}

}  // namespace machine
