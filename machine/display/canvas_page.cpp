/*
 * Joins the program to the page's script: the functions in machine::page pass pixels and strings
 * to small JavaScript bodies as heap addresses and turn their answers back into C++ values. The
 * two Take functions return at once, with flags packed into one int and -1 for nothing there,
 * while the two Wait functions suspend the program until a promise of the page settles.
 */
#include <glyf/machine/display/canvas_page.h>

#include <emscripten.h>

#include <cstdlib>

// The calls into the page's script, Module.glyfPage (web/glyf-page.js).
// clang-format off
EM_JS(void, glyf_show_picture, (const uint8_t* rgba, int width, int height, double aspect,
                                int scale), {
  Module["glyfPage"].showPicture(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height,
                                 aspect, scale);
});
EM_JS(void, glyf_show_no_picture, (), { Module["glyfPage"].showNoPicture(); });
EM_JS(void, glyf_set_status, (const char* text), {
  Module["glyfPage"].setStatus(UTF8ToString(text));
});
EM_JS(void, glyf_set_key_help, (const char* text), {
  Module["glyfPage"].setKeyHelp(UTF8ToString(text));
});
// Shift with alt gives 1 + 4 = 5; no modifier gives 0, which is still a key press.
EM_JS(int, glyf_take_key_event, (char* code, int codeSize, char* text, int textSize), {
  const e = Module["glyfPage"].takeKey();
  if (!e) return -1;
  stringToUTF8(e.code, code, codeSize);
  stringToUTF8(e.text, text, textSize);
  return (e.shift ? 1 : 0) | (e.ctrl ? 2 : 0) | (e.alt ? 4 : 0) | (e.numLock ? 8 : 0);
});
EM_JS(int, glyf_take_input_event, (int* position, char* code, int codeSize), {
  const e = Module["glyfPage"].takeInput();
  if (!e) return -1;
  if (e.code === undefined) {
    // HEAP32 counts in 4-byte elements, so byte address 1000 is element 250 and y goes to 251.
    HEAP32[position >> 2] = e.x;
    HEAP32[(position >> 2) + 1] = e.y;
    // The mask keeps a pointer result below 100h, clear of the key results 100h and 200h.
    return e.buttons & 7;
  }
  stringToUTF8(e.code, code, codeSize);
  return e.released ? 0x200 : 0x100;
});
EM_ASYNC_JS(void, glyf_wait_for_key_event, (), { await Module["glyfPage"].keyPressed(); });
EM_ASYNC_JS(void, glyf_wait_for_refresh, (), { await Module["glyfPage"].nextRefresh(); });
EM_JS(double, glyf_next_refresh_at, (), { return Module["glyfPage"].nextRefreshAt(); });
// The size is in UTF-8 bytes plus the terminator, and the buffer passes to the caller, who must
// free it.
EM_JS(char*, glyf_program_name, (), {
  const name = Module["glyfPage"].program;
  const size = lengthBytesUTF8(name) + 1;
  const text = _malloc(size);
  stringToUTF8(name, text, size);
  return text;
});
// clang-format on

namespace machine::page {

// The script receives a view of the heap, not a copy: 320 x 200 pixels span 256000 bytes.
void ShowPicture(const uint8_t* rgba, uint16_t width, uint16_t height, double pixelAspect,
                 int scale) {
  glyf_show_picture(rgba, width, height, pixelAspect, scale);
}

void ShowNoPicture() {
  glyf_show_no_picture();
}

void SetStatus(const std::string& text) {
  glyf_set_status(text.c_str());
}

void SetKeyHelp(const std::string& text) {
  glyf_set_key_help(text.c_str());
}

bool TakeKeyEvent(KeyEvent& event) {
  // stringToUTF8 cuts what does not fit, terminator included; 8 bytes hold any single character.
  char code[32], text[8];
  const int modifiers = glyf_take_key_event(code, sizeof code, text, sizeof text);
  if (modifiers < 0) return false;
  event.code = code;
  event.text = text;
  event.shift = modifiers & 1;
  event.ctrl = modifiers & 2;
  event.alt = modifiers & 4;
  event.numLock = modifiers & 8;
  return true;
}

bool TakeInputEvent(InputEvent& event) {
  int position[2] = {0, 0};
  char code[32] = "";
  const int taken = glyf_take_input_event(position, code, sizeof code);
  if (taken < 0) return false;
  if (taken & 0x300) {
    event.kind = InputEvent::Kind::Key;
    event.code = code;
    event.released = taken & 0x200;
  } else {
    event.kind = InputEvent::Kind::Pointer;
    event.x = position[0];
    event.y = position[1];
    event.buttons = uint8_t(taken);
  }
  return true;
}

void WaitForKeyEvent() {
  glyf_wait_for_key_event();
}

void WaitForRefresh() {
  glyf_wait_for_refresh();
}

double NextRefreshAt() {
  return glyf_next_refresh_at();
}

double Now() {
  return emscripten_get_now();
}

std::string ProgramName() {
  char* text = glyf_program_name();
  std::string name = text;
  std::free(text);
  return name;
}

}  // namespace machine::page
