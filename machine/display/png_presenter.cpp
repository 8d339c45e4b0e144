#include <glyf/machine/display/png_presenter.h>

#include <png.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <glyf/machine/display/frame_rgb.h>

namespace machine {

namespace {

// Writes the PNG stream into an open file. libpng reports errors by longjmp back here, so
// this function holds no objects with destructors; the caller owns the file.
bool WritePngStream(std::FILE* file, const Frame& frame, const png_color* palette,
                    PixelsPerUnit ppu, char* message, size_t messageSize) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) {
    std::snprintf(message, messageSize, "out of memory");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    std::snprintf(message, messageSize, "the PNG could not be written");
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, frame.width, frame.height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, palette, 256);
  if (ppu.x != ppu.y) png_set_pHYs(png, info, ppu.x, ppu.y, PNG_RESOLUTION_UNKNOWN);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);  // best for palette images
  png_write_info(png, info);
  for (uint32_t y = 0; y < frame.height; ++y)
    png_write_row(png, frame.pixels + size_t(y) * frame.pitch);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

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

bool WriteIndexedPng(const Frame& frame, const std::string& path, std::string& error) {
  if (!HasPicture(frame)) {
    error = "no picture in text mode";
    return false;
  }
  const std::array<uint8_t, 768> rgb = PaletteRgb(frame.dac);
  png_color palette[256];
  for (int i = 0; i < 256; ++i)
    palette[i] = {rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]};

  const std::string temporary = path + ".part";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) {
    error = std::strerror(errno);
    return false;
  }
  char message[128] = "";
  bool written = WritePngStream(file, frame, palette, PixelsPerUnitOf(frame.pixelAspect), message,
                                sizeof message);
  if (written && std::ferror(file)) {
    written = false;
    std::snprintf(message, sizeof message, "%s", std::strerror(errno));
  }
  if (std::fclose(file) != 0 && written) {
    written = false;
    std::snprintf(message, sizeof message, "%s", std::strerror(errno));
  }
  if (written && std::rename(temporary.c_str(), path.c_str()) != 0) {
    written = false;
    std::snprintf(message, sizeof message, "%s", std::strerror(errno));
  }
  if (!written) {
    std::remove(temporary.c_str());
    error = message;
  }
  return written;
}

PngPresenter::PngPresenter(std::string folder, std::string program, KeyScript keys,
                           FrameSource frames)
    : folder_(std::move(folder)),
      program_(std::move(program)),
      keys_(std::move(keys)),
      frames_(std::move(frames)) {}

std::string PngPresenter::NextFramePath() const {
  char number[16];
  std::snprintf(number, sizeof number, "%03u", next_);
  return (std::filesystem::path(folder_) / (program_ + "-" + number + ".png")).string();
}

uint16_t PngPresenter::WaitForKey() {
  Frame frame = frames_();
  if (HasPicture(frame)) {
    const std::string path = NextFramePath();
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    std::string error;
    if (ec) error = ec.message();
    if (ec || !WriteIndexedPng(frame, path, error)) {
      std::fprintf(stderr, "%s: cannot write %s: %s\n", program_.c_str(), path.c_str(),
                   error.c_str());
      std::exit(2);
    }
    ++next_;
  }
  return keys_.Next();
}

}  // namespace machine
