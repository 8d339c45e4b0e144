// The window under a virtual X server: a helper program draws a pattern through the library
// and the emulated card, the test reads the window's pixels back, types keys into it with xdotool
// and closes it, and the helper reports the keys that reached the library's GetKey.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <glyf/machine/display/frame_rgb.h>
#include "pattern_card.h"

// Xlib last: its macros (None, Bool, Status) would clash with the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

extern char** environ;

namespace glyf::test {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A child process with pipes to its standard input and output; killed if still running
// when dropped.
class Child {
 public:
  // Starts argv[0] (searched on PATH) with the environment `env`; `Running()` is false when
  // it could not be started.
  Child(const std::vector<std::string>& argv, const std::vector<std::string>& env,
        int extraFd = -1) {
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0) return;
    if (pipe2(out, O_CLOEXEC) != 0) {
      close(in[0]);
      close(in[1]);
      return;
    }
    std::vector<char*> args, envp;
    for (const std::string& a : argv)
      args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const std::string& e : env)
      envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      int null = open("/dev/null", O_WRONLY);
      if (null >= 0) dup2(null, 2);
      if (extraFd >= 0) fcntl(extraFd, F_SETFD, 0);  // kept open across exec
      execvpe(args[0], args.data(), envp.data());
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    toChild_ = in[1];
    fromChild_ = out[0];
    if (pid_ < 0) {
      CloseInput();
      close(fromChild_);
      fromChild_ = -1;
    }
  }
  ~Child() {
    if (Running()) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    CloseInput();
    if (fromChild_ >= 0) close(fromChild_);
  }
  bool Running() const { return pid_ > 0 && !exited_; }
  void CloseInput() {
    if (toChild_ >= 0) close(toChild_);
    toChild_ = -1;
  }
  // The next line of output (without its newline), or nothing by the deadline or at its end.
  std::optional<std::string> ReadLine(Clock::time_point deadline) {
    for (;;) {
      size_t newline = buffered_.find('\n');
      if (newline != std::string::npos) {
        std::string line = buffered_.substr(0, newline);
        buffered_.erase(0, newline + 1);
        return line;
      }
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0 || fromChild_ < 0) return std::nullopt;
      pollfd p{fromChild_, POLLIN, 0};
      if (poll(&p, 1, int(left.count())) <= 0) continue;
      char chunk[256];
      ssize_t n = read(fromChild_, chunk, sizeof chunk);
      if (n <= 0) return std::nullopt;
      buffered_.append(chunk, size_t(n));
    }
  }
  // All output until the child ends (or the deadline), then its exit code (-1: killed).
  int Finish(Clock::time_point deadline, std::string* output = nullptr) {
    while (std::optional<std::string> line = ReadLine(deadline))
      if (output) *output += *line + "\n";
    if (output) *output += buffered_;
    return Wait(deadline);
  }
  int Wait(Clock::time_point deadline) {
    if (pid_ <= 0) return -1;
    int status = 0;
    while (!exited_) {
      pid_t done = waitpid(pid_, &status, WNOHANG);
      if (done == pid_) {
        exited_ = true;
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      } else if (Clock::now() > deadline) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        exited_ = true;
        status_ = -1;
      } else {
        std::this_thread::sleep_for(10ms);
      }
    }
    return status_;
  }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int toChild_ = -1, fromChild_ = -1;
  bool exited_ = false;
  int status_ = -1;
  std::string buffered_;
};

// The environment without the emulated PC's settings and any display, plus `extra`.
std::vector<std::string> Environment(const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string v = *e;
    if (v.rfind("GLYF_", 0) == 0 || v.rfind("DISPLAY=", 0) == 0 ||
        v.rfind("ASAN_OPTIONS=", 0) == 0 || v.rfind("WAYLAND_DISPLAY=", 0) == 0 ||
        v.rfind("SDL_VIDEODRIVER=", 0) == 0)
      continue;
    env.push_back(v);
  }
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

int xErrors = 0;
int CountXError(Display*, XErrorEvent*) {
  ++xErrors;
  return 0;
}

// A virtual X server on a display number of its own choosing, ended when dropped.
class VirtualX {
 public:
  VirtualX() {
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0) {
      why_ = "no pipe";
      return;
    }
    server_ = std::make_unique<Child>(
        std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0",
                                 "1024x768x24", "-nolisten", "tcp", "-noreset"},
        Environment({}), ready[1]);
    close(ready[1]);
    std::string number;
    const Clock::time_point deadline = Clock::now() + 15s;
    while (Clock::now() < deadline) {
      pollfd p{ready[0], POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      char c;
      if (read(ready[0], &c, 1) != 1) break;
      if (c == '\n') break;
      number += c;
    }
    close(ready[0]);
    if (number.empty()) {
      why_ = "Xvfb did not report a display (is it installed?)";
      return;
    }
    name_ = ":" + number;
    XSetErrorHandler(CountXError);
    display_ = XOpenDisplay(name_.c_str());
    if (!display_) why_ = "cannot connect to Xvfb on " + name_;
  }
  ~VirtualX() {
    if (display_) XCloseDisplay(display_);
    if (server_ && server_->Running()) {
      kill(server_->pid(), SIGTERM);
      server_->Wait(Clock::now() + 5s);
    }
  }
  bool Ready() const { return display_ != nullptr; }
  const std::string& why() const { return why_; }
  const std::string& name() const { return name_; }
  Display* display() const { return display_; }

 private:
  std::unique_ptr<Child> server_;
  std::string name_, why_;
  Display* display_ = nullptr;
};

// Runs xdotool on the virtual display; its output, or nothing when it failed.
std::optional<std::string> Xdotool(const VirtualX& x, std::vector<std::string> args) {
  args.insert(args.begin(), "xdotool");
  Child tool(args, Environment({"DISPLAY=" + x.name()}));
  std::string output;
  int code = tool.Finish(Clock::now() + 10s, &output);
  if (code != 0) return std::nullopt;
  return output;
}

// The visible window of that exact title, once it appears (0 if it does not in time).
Window FindWindow(const VirtualX& x, const std::string& title, Clock::time_point deadline) {
  do {
    if (std::optional<std::string> ids =
            Xdotool(x, {"search", "--onlyvisible", "--name", "^" + title + "$"}))
      if (unsigned long id = std::strtoul(ids->c_str(), nullptr, 10)) return Window(id);
    std::this_thread::sleep_for(50ms);
  } while (Clock::now() < deadline);
  return 0;
}

// What the window shows: packed RGB, width × height.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
};

int ShiftOf(unsigned long mask) {
  int shift = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

Picture Capture(const VirtualX& x, Window window) {
  Picture picture;
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(x.display(), window, &attributes)) return picture;
  XImage* image = XGetImage(x.display(), window, 0, 0, unsigned(attributes.width),
                            unsigned(attributes.height), AllPlanes, ZPixmap);
  XSync(x.display(), False);
  if (!image) return picture;
  const Visual* v = attributes.visual;
  picture.width = attributes.width;
  picture.height = attributes.height;
  picture.rgb.resize(size_t(picture.width) * picture.height * 3);
  for (int y = 0; y < picture.height; ++y)
    for (int i = 0; i < picture.width; ++i) {
      unsigned long p = XGetPixel(image, i, y);
      uint8_t* out = &picture.rgb[(size_t(y) * picture.width + i) * 3];
      out[0] = uint8_t((p & v->red_mask) >> ShiftOf(v->red_mask));
      out[1] = uint8_t((p & v->green_mask) >> ShiftOf(v->green_mask));
      out[2] = uint8_t((p & v->blue_mask) >> ShiftOf(v->blue_mask));
    }
  XDestroyImage(image);
  return picture;
}

// Keeps what the window showed for a failed comparison: `<name>-ACTUAL.png`.
void WriteActual(const Picture& picture, const std::string& name) {
  const std::string path = name + "-ACTUAL.png";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file || picture.rgb.empty()) {
    if (file) std::fclose(file);
    return;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (!setjmp(png_jmpbuf(png))) {
    png_init_io(png, file);
    png_set_IHDR(png, info, picture.width, picture.height, 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < picture.height; ++y)
      png_write_row(png, &picture.rgb[size_t(y) * picture.width * 3]);
    png_write_end(png, info);
  }
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
  ADD_FAILURE() << "the window's picture is in " << path;
}

// Asks the window to close, as a window manager's close button does.
void AskToClose(const VirtualX& x, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(x.display(), "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = long(XInternAtom(x.display(), "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(x.display(), window, False, NoEventMask, &event);
  XFlush(x.display());
}

// True once no visible window of that title is left.
bool WindowGone(const VirtualX& x, const std::string& title, Clock::time_point deadline) {
  do {
    if (!Xdotool(x, {"search", "--onlyvisible", "--name", "^" + title + "$"})) return true;
    std::this_thread::sleep_for(50ms);
  } while (Clock::now() < deadline);
  return false;
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    x_ = std::make_unique<VirtualX>();
    if (!x_->Ready()) GTEST_SKIP() << "no virtual X server: " << x_->why();
  }
  // The environment of a program shown on the virtual display, with `settings`.
  std::vector<std::string> OnDisplay(std::vector<std::string> settings) {
    settings.push_back("DISPLAY=" + x_->name());
    // A sanitized build: the system's display libraries keep memory to the end; the leak
    // check would fail the program for what they hold.
    const char* asan = std::getenv("ASAN_OPTIONS");
    settings.push_back(std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") +
                       "detect_leaks=0");
    return Environment(settings);
  }
  std::unique_ptr<Child> StartHelper(const char* mode, std::vector<std::string> settings) {
    return std::make_unique<Child>(std::vector<std::string>{GLYF_WINDOW_HELPER, mode},
                                   OnDisplay(std::move(settings)));
  }
  // The helper's last steps: text mode closes the window, then one key is read without it.
  void ExpectTextModeEnding(Child& helper, const std::string& title, const char* lastKey) {
    EXPECT_EQ(helper.ReadLine(Clock::now() + 10s).value_or("(none)"), "text");
    EXPECT_TRUE(WindowGone(*x_, title, Clock::now() + 5s)) << "text mode left the window open";
    helper.CloseInput();
    EXPECT_EQ(helper.ReadLine(Clock::now() + 10s).value_or("(none)"), lastKey);
    EXPECT_EQ(helper.Wait(Clock::now() + 10s), 0);
  }
  std::unique_ptr<VirtualX> x_;
};

// Mode 101h at scale 1 is shown pixel for pixel; typed keys reach GetKey as characters,
// extended keys as 0 and their scan code.
TEST_F(WindowTest, ShowsTheFrameAndDeliversTypedKeys) {
  std::unique_ptr<Child> helper =
      StartHelper("101", {"GLYF_DISPLAY=window", "GLYF_SCALE=1", "GLYF_KEYS=z"});
  const std::string title = "display_window_helper - 640x480 mode 101h";
  const Window window = FindWindow(*x_, title, Clock::now() + 15s);
  ASSERT_NE(window, 0u) << "no window titled '" << title << "'";

  PatternCard card(kPattern101);
  const std::vector<uint8_t> want = machine::FrameToRgb(card.VisibleFrame());
  Picture shown;
  for (const Clock::time_point deadline = Clock::now() + 10s; Clock::now() < deadline;) {
    shown = Capture(*x_, window);
    if (shown.width == 640 && shown.height == 480 && shown.rgb == want) break;
    std::this_thread::sleep_for(50ms);
  }
  EXPECT_EQ(shown.width, 640);
  EXPECT_EQ(shown.height, 480);
  if (shown.rgb != want) WriteActual(shown, "window-101h");

  ASSERT_TRUE(Xdotool(*x_, {"windowfocus", "--sync", std::to_string(window)}));
  ASSERT_TRUE(Xdotool(
      *x_, {"key", "--delay", "20", "a", "shift+a", "Return", "space", "Up", "F1", "Escape"}));
  EXPECT_EQ(helper->ReadLine(Clock::now() + 10s).value_or("(none)"), "61 41 0d 20 00 48 00 3b 1b");
  ExpectTextModeEnding(*helper, title, "7a");
}

// By default the window opens where a display is; mode 13h at scale 2 is 640 × 480 (its
// pixels shown 4:3); closing the window delivers Escape.
TEST_F(WindowTest, ShowsModeThirteenAtFourByThreeAndClosesWithEscape) {
  std::unique_ptr<Child> helper = StartHelper("13", {"GLYF_SCALE=2"});
  const std::string title = "display_window_helper - 320x200 mode 13h";
  const Window window = FindWindow(*x_, title, Clock::now() + 15s);
  ASSERT_NE(window, 0u) << "no window titled '" << title << "'";

  PatternCard card(kPattern13);
  const machine::Frame frame = card.VisibleFrame();
  const std::array<uint8_t, 768> palette = machine::PaletteRgb(frame.dac);
  // A point inside every 8 × 8 block of the pattern, off its one-pixel diagonal and border,
  // where it lands in the window (2 columns and 12/5 rows per pixel).
  auto wrongBlocks = [&](const Picture& p) {
    int wrong = 0;
    for (uint32_t y = 5; y < frame.height; y += 8)
      for (uint32_t i = 2; i < frame.width; i += 8) {
        const uint8_t* want = &palette[PatternIndex(i, y, card.mode()) * 3];
        const size_t at = (size_t(y * 12 / 5) * p.width + i * 2) * 3;
        wrong += std::memcmp(&p.rgb[at], want, 3) != 0;
      }
    return wrong;
  };
  Picture shown;
  int wrong = -1;
  for (const Clock::time_point deadline = Clock::now() + 10s; Clock::now() < deadline;) {
    shown = Capture(*x_, window);
    if (shown.width == 640 && shown.height == 480 && (wrong = wrongBlocks(shown)) == 0) break;
    std::this_thread::sleep_for(50ms);
  }
  ASSERT_EQ(shown.width, 640);
  ASSERT_EQ(shown.height, 480);
  EXPECT_EQ(wrong, 0) << "blocks shown in the wrong colour";
  if (wrong != 0) WriteActual(shown, "window-13h");

  AskToClose(*x_, window);
  EXPECT_EQ(helper->ReadLine(Clock::now() + 10s).value_or("(none)"), "1b");
  ExpectTextModeEnding(*helper, title, "1b");
}

// glyfdem8 in a window: its palette moves on the real-time retrace, so two pictures a
// second apart differ; Escape fades it out and it ends with exit code 0.
TEST_F(WindowTest, PaletteDemoAnimatesAndEndsOnEscape) {
  const std::string run =
      std::string("cd '") + GLYF_RUN_DIR + "' && exec '" + GLYF_BIN_DIR + "/glyfdem8'";
  Child demo({"sh", "-c", run}, OnDisplay({"GLYF_DISPLAY=window", "GLYF_SCALE=1"}));
  const std::string title = "glyfdem8 - 320x200 mode 13h - any key ends";
  const Window window = FindWindow(*x_, title, Clock::now() + 15s);
  ASSERT_NE(window, 0u) << "no window titled '" << title << "'";
  std::this_thread::sleep_for(1500ms);  // the fade in takes 64 retraces
  const Picture first = Capture(*x_, window);
  ASSERT_EQ(first.width, 320);
  // On a busy machine the demo may draw few frames a second: wait up to 10 s for a change.
  Picture second;
  for (const Clock::time_point deadline = Clock::now() + 10s; Clock::now() < deadline;) {
    std::this_thread::sleep_for(250ms);
    second = Capture(*x_, window);
    if (second.width != 320 || second.rgb != first.rgb) break;
  }
  ASSERT_EQ(second.width, 320);
  EXPECT_NE(first.rgb, second.rgb) << "the picture did not move";
  if (first.rgb == second.rgb) WriteActual(second, "window-glyfdem8");
  ASSERT_TRUE(Xdotool(*x_, {"windowfocus", "--sync", std::to_string(window)}));
  ASSERT_TRUE(Xdotool(*x_, {"key", "Escape"}));
  EXPECT_EQ(demo.Wait(Clock::now() + 10s), 0);
  EXPECT_TRUE(WindowGone(*x_, title, Clock::now() + 5s));
}

// A demo asks for a scale whose window the screen cannot hold: one line says it is lowered,
// the window fits the screen, its title says what a key does, and Escape ends it with 0.
TEST_F(WindowTest, ADemoLowersAScaleTooLargeAndEndsOnEscape) {
  const std::string command = "cd '" + std::string(GLYF_RUN_DIR) + "' && exec '" +
                              std::string(GLYF_BIN_DIR) + "/glyfdem1' 2>&1";
  Child demo({"sh", "-c", command}, Environment({"DISPLAY=" + x_->name(), "GLYF_SCALE=100000",
                                                 "ASAN_OPTIONS=detect_leaks=0"}));
  EXPECT_EQ(demo.ReadLine(Clock::now() + 15s).value_or("(none)"),
            "glyfdem1: GLYF_SCALE=100000 does not fit the screen (1024x768); using 1");
  const std::string title = "glyfdem1 - 640x480 mode 101h - any key ends";
  const Window window = FindWindow(*x_, title, Clock::now() + 15s);
  ASSERT_NE(window, 0u) << "no window titled '" << title << "'";
  XWindowAttributes attributes;
  ASSERT_TRUE(XGetWindowAttributes(x_->display(), window, &attributes));
  EXPECT_EQ(attributes.width, 640);
  EXPECT_EQ(attributes.height, 480);
  ASSERT_TRUE(Xdotool(*x_, {"windowfocus", "--sync", std::to_string(window)}));
  ASSERT_TRUE(Xdotool(*x_, {"key", "Escape"}));
  std::string rest;
  EXPECT_EQ(demo.Finish(Clock::now() + 15s, &rest), 0);
  EXPECT_EQ(rest, "");
}

// The paint example in a window: xdotool moves the pointer, presses and releases the left
// button, and the window shows the stroke (mode 13h at scale 2: two columns and 12/5 rows
// a pixel) with the arrow over it; s saves the stroke without the arrow, Escape ends.
TEST_F(WindowTest, PaintReceivesPointerMovesAndClicks) {
  char folder[] = "/tmp/glyf-paint-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string run =
      std::string("cd '") + folder + "' && exec '" + GLYF_BIN_DIR + "/example-paint'";
  Child paint({"sh", "-c", run}, OnDisplay({"GLYF_DISPLAY=window", "GLYF_SCALE=2"}));
  const std::string title =
      "example-paint - 320x200 mode 13h - draw with the left button, s saves paint.pcx, Esc "
      "ends";
  const Window window = FindWindow(*x_, title, Clock::now() + 15s);
  ASSERT_NE(window, 0u) << "no window titled '" << title << "'";
  const std::string id = std::to_string(window);
  ASSERT_TRUE(Xdotool(*x_, {"windowfocus", "--sync", id}));
  // From mode pixel (100, 50) to (150, 75), a pause between steps for the program's polls (long
  // enough for a busy machine, where the program may wait a while for its turn).
  for (const std::vector<std::string>& step :
       std::vector<std::vector<std::string>>{{"mousemove", "--window", id, "200", "121"},
                                             {"mousedown", "1"},
                                             {"mousemove", "--window", id, "300", "181"},
                                             {"mouseup", "1"}}) {
    ASSERT_TRUE(Xdotool(*x_, step));
    std::this_thread::sleep_for(400ms);
  }
  // The stroke's pixels, as the library draws the line, away from the arrow at its end.
  std::vector<std::pair<int, int>> stroke;
  for (int x = 100; x < 146; ++x)
    stroke.emplace_back(x, 50 + (x - 100 + 1) / 2);
  auto missing = [&](const Picture& p) {
    int wrong = 0;
    for (auto [x, y] : stroke) {
      const size_t at = (size_t((y * 12 + 6) / 5) * p.width + size_t(x * 2)) * 3;
      wrong += p.rgb[at] < 0xF0 || p.rgb[at + 1] < 0xF0 || p.rgb[at + 2] < 0xF0;
    }
    return wrong;
  };
  auto arrowShown = [&](const Picture& p) {  // the arrow's white inside, below its tip
    const size_t at = (size_t((77 * 12 + 6) / 5) * p.width + size_t(151 * 2)) * 3;
    return p.rgb[at] == 0xFF && p.rgb[at + 1] == 0xFF && p.rgb[at + 2] == 0xFF;
  };
  Picture shown;
  int wrong = -1;
  for (const Clock::time_point deadline = Clock::now() + 10s; Clock::now() < deadline;) {
    shown = Capture(*x_, window);
    if (shown.width == 640 && shown.height == 480 && (wrong = missing(shown)) <= 2 &&
        arrowShown(shown))
      break;
    std::this_thread::sleep_for(50ms);
  }
  ASSERT_EQ(shown.width, 640);
  EXPECT_LE(wrong, 2) << "the stroke is not shown";
  EXPECT_TRUE(arrowShown(shown)) << "no cursor at the pointer";
  if (wrong > 2 || !arrowShown(shown)) WriteActual(shown, "window-paint");
  ASSERT_TRUE(Xdotool(*x_, {"key", "--delay", "50", "s", "Escape"}));
  std::string rest;
  EXPECT_EQ(paint.Finish(Clock::now() + 15s, &rest), 0);
  EXPECT_EQ(rest, "paint: saved paint.pcx\n");
  const std::string saved = std::string(folder) + "/paint.pcx";
  EXPECT_EQ(access(saved.c_str(), R_OK), 0);
  std::remove(saved.c_str());
  rmdir(folder);
}

}  // namespace
}  // namespace glyf::test
