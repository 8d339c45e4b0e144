// The page around the canvas (web/glyf-page.js), as the canvas presenter reaches it: the
// picture, the status line, the key presses typed on the page, and the two ways of giving
// the page its turn (until a key press comes, until its next display refresh). Built for
// the browser only.
#pragma once

#include <cstdint>
#include <string>

namespace machine::page {

// Shows width × height RGBA pixels (4 bytes each, rows packed) on the canvas, whose
// backing store takes exactly that size; `pixelAspect` (width / height of one pixel) and
// `scale` (0: the largest whole scale that fits) size it on the page.
void ShowPicture(const uint8_t* rgba, uint16_t width, uint16_t height, double pixelAspect,
                 int scale);
// The display shows no picture (text mode): the canvas turns black.
void ShowNoPicture();
// The page's status line.
void SetStatus(const std::string& text);
// What the program's keys do, shown beside the status line ("any key ends").
void SetKeyHelp(const std::string& text);

// A key pressed on the page: where it is (the event's key name), the text it types (one
// character, or empty) and the modifiers held.
struct KeyEvent {
  std::string code;
  std::string text;
  bool shift = false, ctrl = false, alt = false, numLock = false;
};
// Takes the oldest key press not yet taken; false when there is none.
bool TakeKeyEvent(KeyEvent& event);

// Input from the page besides the key presses' key words, in the order it came: the
// pointer over the canvas (in the picture's pixels, with the buttons held: bit 0 left, 1
// right, 2 middle), and each key's press and release by its place.
struct InputEvent {
  enum class Kind { Pointer, Key } kind = Kind::Pointer;
  int x = 0, y = 0;
  uint8_t buttons = 0;
  std::string code;
  bool released = false;
};
// Takes the oldest input event not yet taken; false when there is none.
bool TakeInputEvent(InputEvent& event);

// Gives the page its turn until a key press or other input is there to take (the program is
// suspended).
void WaitForKeyEvent();
// Gives the page its turn until its next display refresh.
void WaitForRefresh();
// When the page's next display refresh is due, in milliseconds of its clock.
double NextRefreshAt();

// Milliseconds of the page's clock.
double Now();
// The program's name, as the page gives it ("glyfdem1").
std::string ProgramName();

}  // namespace machine::page
