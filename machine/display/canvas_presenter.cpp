#include <glyf/machine/display/canvas_presenter.h>

#include <glyf/machine/display/canvas_page.h>
#include <glyf/machine/display/cursor.h>
#include <glyf/machine/display/pc_keys.h>
#include <glyf/machine/keyboard_controller.h>
#include <glyf/machine/mouse_driver.h>

namespace machine {

namespace {

// A display refresh of the page, in milliseconds (60 Hz): a polling program gives the page
// its turn no more often than this.
constexpr double kRefreshMs = 1000.0 / 60.0;
constexpr double kNsPerMs = 1e6;
// How long a turn may take past the page's refresh (its drawing, the program's return).
constexpr double kTurnMarginMs = 1.0;

}  // namespace

CanvasPresenter::CanvasPresenter(std::string program, int scale, KeyScript keys, FrameSource frames)
    : program_(std::move(program)),
      scale_(scale),
      keys_(std::move(keys)),
      frames_(std::move(frames)),
      lastTurn_(page::Now()) {}

void CanvasPresenter::Show() {
  const Frame frame = frames_();
  if (!HasPicture(frame)) {
    page::ShowNoPicture();
    return;
  }
  rgba_.resize(size_t(frame.width) * frame.height * 4);
  FrameToRgba(frame, palette_, rgba_.data());
  // The mouse cursor over the picture on the canvas only, while the program shows it.
  int x = 0, y = 0;
  if (mouse_ && mouse_->CursorAt(x, y))
    ForEachCursorPixel(x, y, frame.width, frame.height, [&](int px, int py, bool white) {
      uint8_t* p = rgba_.data() + (size_t(py) * frame.width + size_t(px)) * 4;
      p[0] = p[1] = p[2] = white ? 0xFF : 0x00;
    });
  page::ShowPicture(rgba_.data(), frame.width, frame.height, frame.pixelAspect, scale_);
}

void CanvasPresenter::Turn() {
  Show();
  page::WaitForRefresh();
  lastTurn_ = page::Now();
  PollEvents();
}

void CanvasPresenter::PollEvents() {
  page::InputEvent event;
  while (page::TakeInputEvent(event)) {
    if (event.kind == page::InputEvent::Kind::Key) {
      bool grey = false;
      const uint8_t make = MakeCodeOfUsage(UsageOfCode(event.code), grey);
      if (make && keyCodes_) keyCodes_->Key(make, event.released, grey);
      continue;
    }
    if (!mouse_) continue;
    mouse_->MoveTo(event.x, event.y);
    for (int button = 0; button < MouseDriver::kButtons; ++button) {
      const uint8_t bit = uint8_t(1u << button);
      if ((event.buttons ^ buttons_) & bit) mouse_->Button(button, event.buttons & bit);
    }
    buttons_ = event.buttons;
  }
}

void CanvasPresenter::TurnOncePerRefresh() {
  if (page::Now() - lastTurn_ >= kRefreshMs) Turn();
}

std::optional<uint16_t> CanvasPresenter::TakeKey() {
  page::KeyEvent event;
  while (page::TakeKeyEvent(event)) {
    KeyModifiers modifiers;
    modifiers.shift = event.shift;
    modifiers.ctrl = event.ctrl;
    modifiers.alt = event.alt;
    modifiers.numLock = event.numLock;
    const KeyPress press = TranslateKeyDown(UsageOfCode(event.code), modifiers);
    if (press.key) return press.key;
    if (!press.scanCode) continue;  // a modifier alone, a key the PC keyboard lacks
    if (std::optional<uint16_t> key = KeyOfText(event.text.c_str(), press.scanCode)) return key;
  }
  return std::nullopt;
}

uint16_t CanvasPresenter::WaitForKey() {
  Show();
  page::SetStatus("waiting for a key (" + std::to_string(++waits_) + ")");
  std::optional<uint16_t> key;
  if (!keys_.Empty()) Turn();  // the frame is seen before the scripted key moves on
  while (!key && !keys_.Empty()) {
    while (time_ && keys_.Front().retrace > time_->Retraces())
      Turn();
    key = TakeScriptedKey(keys_);  // nothing for a release alone
  }
  while (!key) {
    PollEvents();
    key = TakeKey();
    if (!key) page::WaitForKeyEvent();
  }
  lastTurn_ = page::Now();
  page::SetStatus(program_ + " running");
  return *key;
}

std::optional<uint16_t> CanvasPresenter::PollKey() {
  TurnOncePerRefresh();
  PollEvents();
  if (!keys_.Empty())
    if (std::optional<uint16_t> key = PollScriptedKey(keys_)) return key;
  return TakeKey();
}

void CanvasPresenter::WaitUntil(uint64_t time) {
  if (!time_) return;
  // The page's next refresh comes before the retrace: a turn until then costs the program
  // nothing, and it is back in time to see the retrace. Otherwise its own polling reaches
  // the retrace (the clock is real time); only after two refreshes without a turn does the
  // page get one all the same, at the risk of a late retrace.
  const uint64_t now = time_->Now();
  const double waitMs = time > now ? double(time - now) / kNsPerMs : 0.0;
  const double pageNow = page::Now();
  if (page::NextRefreshAt() + kTurnMarginMs <= pageNow + waitMs ||
      pageNow - lastTurn_ >= 2 * kRefreshMs)
    Turn();
}

void CanvasPresenter::RetraceWait() {
  // The program's frame begins: the page gets its turn in WaitUntil, where it costs nothing,
  // unless the program never waits long enough there.
  if (page::Now() - lastTurn_ >= 2 * kRefreshMs) Turn();
}

void CanvasPresenter::Polled() {
  TurnOncePerRefresh();
}

void CanvasPresenter::ModeChanged() {
  Show();
}

void CanvasPresenter::SetKeyHelp(const std::string& text) {
  page::SetKeyHelp(text);
}

}  // namespace machine
