/*
 * Chooses the presenter once from the settings. A browser build always gets the canvas; elsewhere
 * GLYF_DISPLAY decides between scripted keys alone, PNG files and a window. With no value set, a
 * window is tried first and PNG frames are the fallback.
 */
#include <cstdio>
#include <cstdlib>

#include <glyf/machine/display/presenter.h>
#if defined(__EMSCRIPTEN__)
#include <glyf/machine/display/canvas_presenter.h>
#else
#include <glyf/machine/display/png_presenter.h>
#include <glyf/machine/display/sdl_window.h>
#endif

namespace machine {

std::unique_ptr<Presenter> MakePresenter(const Settings& settings, FrameSource frames) {
  const std::string program = ProgramName();
#if defined(__EMSCRIPTEN__)
  // In the browser the display is the page's canvas, whatever the settings say.
  return std::make_unique<CanvasPresenter>(program, settings.scale, KeyScript(settings.keys),
                                           std::move(frames));
#else
  const std::string& display = settings.display;
  if (display == "none") return std::make_unique<ScriptedPresenter>(KeyScript(settings.keys));
  if (display == "png") {
    auto png = std::make_unique<PngPresenter>(settings.frames, program, KeyScript(settings.keys),
                                              std::move(frames), settings.framesAtRetrace);
    png->SetCursorShown(settings.cursor);
    return png;
  }
  // An unset value passes this test and shares the window attempt below; it differs from "window"
  // in what happens when that attempt fails.
  if (display != "window" && !display.empty())
    RejectSetting("GLYF_DISPLAY", display, "window, png or none");
  std::string error;
  // `frames` is passed without a move because the PNG fallback below still needs it if no window
  // opens.
  if (std::unique_ptr<SdlWindow> window =
          SdlWindow::Open(program, settings.scale, KeyScript(settings.keys), frames, error))
    return window;
  // A window asked for by name is never replaced by files: the program ends with the reason.
  if (display == "window") {
    std::fprintf(stderr, "%s: cannot open a window: %s\n", program.c_str(), error.c_str());
    std::exit(2);
  }
  const std::string& folder = settings.frames;
  std::fprintf(stderr, "%s: no display; writing frames to %s%s\n", program.c_str(), folder.c_str(),
               folder.back() == '/' ? "" : "/");
  auto png = std::make_unique<PngPresenter>(folder, program, KeyScript(settings.keys),
                                            std::move(frames), settings.framesAtRetrace);
  png->SetCursorShown(settings.cursor);
  return png;
#endif
}

}  // namespace machine
