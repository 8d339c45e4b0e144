/*
 * Turns the display into numbered palette PNGs around the program's key waits, key polls and
 * retrace waits. WriteFrame fetches a frame and passes it to WriteIndexedPng, which widens the DAC
 * and runs the libpng stream inside the callback of WriteFileInPlace. A libpng failure jumps back
 * to WritePngStream, then travels up as text until WriteFrame prints it and ends the program. The
 * flag frameSinceKey_ ties the key calls together, so that repeated polls share one picture.
 */
#include <glyf/machine/display/png_presenter.h>

#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <glyf/machine/display/cursor.h>
#include <glyf/machine/display/frame_file.h>
#include <glyf/machine/display/frame_rgb.h>
#include <glyf/machine/mouse_driver.h>

namespace machine {

namespace {

// Where the stream goes and what went wrong: libpng's own messages are kept here, never
// printed, so a failure is reported as one line naming its cause.
struct PngSink {
  int fd;
  char message[128];
};

// One write may take fewer bytes than asked, so this loops until the block is out and retries
// after a signal. A result of 0 sets no errno and is reported as a full disk. png_error does not
// return.
void SinkWrite(png_structp png, png_bytep data, size_t length) {
  PngSink& sink = *static_cast<PngSink*>(png_get_io_ptr(png));
  while (length > 0) {
    const ssize_t n = ::write(sink.fd, data, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      std::snprintf(sink.message, sizeof sink.message, "%s", std::strerror(n < 0 ? errno : ENOSPC));
      png_error(png, sink.message);
    }
    data += n;
    length -= size_t(n);
  }
}

// Nothing is buffered here, but libpng needs the function: given null it would use its own flush,
// which takes the sink for a FILE.
void SinkFlush(png_structp) {}

// SinkWrite passes the sink's own buffer as the message; copying it onto itself would be an
// overlapping snprintf, hence the pointer test. libpng requires that an error handler never
// returns, so it jumps.
void SinkError(png_structp png, png_const_charp message) {
  PngSink& sink = *static_cast<PngSink*>(png_get_error_ptr(png));
  if (message != sink.message) std::snprintf(sink.message, sizeof sink.message, "%s", message);
  png_longjmp(png, 1);
}

void SinkWarning(png_structp, png_const_charp) {}

// Writes the PNG stream into an open file. libpng reports errors by longjmp back here, so
// this function holds no objects with destructors; the caller owns the file.
bool WritePngStream(PngSink& sink, const Frame& frame, const png_color* palette,
                    PixelsPerUnit ppu) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, SinkError, SinkWarning);
  if (!png) {
    std::snprintf(sink.message, sizeof sink.message, "out of memory");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  // Reached directly when the info struct is missing, or a second time by longjmp from a later
  // libpng call. Both pointers are set before setjmp and not changed until the cleanup, so they
  // still hold their values after the jump.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    if (!sink.message[0]) std::snprintf(sink.message, sizeof sink.message, "out of memory");
    return false;
  }
  png_set_write_fn(png, &sink, SinkWrite, SinkFlush);
  png_set_IHDR(png, info, frame.width, frame.height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, palette, 256);
  if (ppu.x != ppu.y) png_set_pHYs(png, info, ppu.x, ppu.y, PNG_RESOLUTION_UNKNOWN);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);  // best for palette images
  png_write_info(png, info);
  // Rows start `pitch` bytes apart, which may exceed the width; libpng reads just `width` bytes
  // from each.
  for (uint32_t y = 0; y < frame.height; ++y)
    png_write_row(png, frame.pixels + size_t(y) * frame.pitch);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

// Tries each x with its nearest whole y and keeps the first clear improvement, so the smallest
// pair wins: 1.2 passes 1/1, 4/3 and 5/4, then stops at x = 5, y = 6. An aspect that is zero,
// negative, infinite or NaN gives 1:1.
PixelsPerUnit PixelsPerUnitOf(double pixelAspect) {
  PixelsPerUnit best;
  if (!(pixelAspect > 0) || !std::isfinite(pixelAspect)) return best;
  double bestError = INFINITY;
  for (uint32_t x = 1; x <= 1000; ++x) {
    double y = std::round(pixelAspect * x);
    if (y < 1 || y > 1000000) continue;
    double error = std::fabs(y / x - pixelAspect);
    if (error < bestError - 1e-12) {
      bestError = error;
      best = {x, uint32_t(y)};
      if (error < 1e-9) break;
    }
  }
  return best;
}

bool WriteIndexedPng(const Frame& frame, const std::string& path, std::string& error,
                     const TemporaryNames& names) {
  if (!HasPicture(frame)) {
    error = "no picture in text mode";
    return false;
  }
  const std::array<uint8_t, 768> rgb = PaletteRgb(frame.dac);
  png_color palette[256];
  for (int i = 0; i < 256; ++i)
    palette[i] = {rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]};

  const PixelsPerUnit ppu = PixelsPerUnitOf(frame.pixelAspect);
  return WriteFileInPlace(
      path,
      [&](int fd, std::string& why) {
        PngSink sink{fd, ""};
        if (WritePngStream(sink, frame, palette, ppu)) return true;
        why = sink.message;
        return false;
      },
      error, names);
}

bool MakeFramesFolder(const std::string& folder, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status target = fs::status(folder, ec);
  // status follows the link and symlink_status does not, so a link whose target is missing shows
  // up as this combination.
  if (fs::is_symlink(fs::symlink_status(folder, ec)) && !fs::exists(target)) {
    error = folder + " is a link to nothing";
    return false;
  }
  if (fs::exists(target) && !fs::is_directory(target)) {
    error = folder + " is not a folder";
    return false;
  }
  ec.clear();
  fs::create_directories(folder, ec);
  if (ec) error = ec.message();
  return !ec;
}

PngPresenter::PngPresenter(std::string folder, std::string program, KeyScript keys,
                           FrameSource frames, bool framesAtRetrace)
    : folder_(std::move(folder)),
      program_(std::move(program)),
      keys_(std::move(keys)),
      frames_(std::move(frames)),
      framesAtRetrace_(framesAtRetrace) {}

// Three digits are a minimum: 7 gives 007, 1000 stays 1000.
std::string PngPresenter::NextFramePath() const {
  char number[16];
  std::snprintf(number, sizeof number, "%03u", next_);
  return (std::filesystem::path(folder_) / (program_ + "-" + number + ".png")).string();
}

// The number and the flag advance only after a picture is written, so text mode leaves no gap in
// the numbering.
void PngPresenter::WriteFrame() {
  Frame frame = frames_();
  if (HasPicture(frame)) {
    int x = 0, y = 0;
    if (cursorShown_ && mouse_ && mouse_->CursorAt(x, y)) DrawCursorInto(frame, x, y, withCursor_);
    const std::string path = NextFramePath();
    std::string error;
    if (!MakeFramesFolder(folder_, error) || !WriteIndexedPng(frame, path, error)) {
      std::fprintf(stderr, "%s: cannot write %s: %s\n", program_.c_str(), path.c_str(),
                   error.c_str());
      std::exit(2);
    }
    ++next_;
    frameSinceKey_ = true;
  }
}

uint16_t PngPresenter::WaitForKey() {
  WriteFrame();
  frameSinceKey_ = false;
  return WaitForScriptedKey(keys_);
}

// The frame comes before the key, so it shows what the key answers. Polls that find no key write
// no further frame; the first poll after a key was taken does.
std::optional<uint16_t> PngPresenter::PollKey() {
  if (!framesAtRetrace_ && !frameSinceKey_) WriteFrame();
  std::optional<uint16_t> key = PollScriptedKey(keys_);
  if (key) frameSinceKey_ = false;
  return key;
}

void PngPresenter::RetraceWait() {
  if (framesAtRetrace_) WriteFrame();
}

}  // namespace machine
