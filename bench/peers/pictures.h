// The picture rows of the peer benchmark: a 640 x 480 palette picture loaded from and saved
// to PCX, BMP and PNG files by this library and by SDL (SDL_LoadBMP, SDL_SaveBMP) and
// SDL2_image (IMG_Load, IMG_SavePNG; it saves no PCX). Each side lives in its own file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace peers {

// The picture every row works on: 640 x 480 indices and 256 palette entries (8-bit).
struct TestPicture {
  int width = 640, height = 480;
  std::vector<uint8_t> pixels;   // row after row
  std::vector<uint8_t> palette;  // 768 bytes
};
const TestPicture& BenchPicture();

// One side's picture files: Load reads the file into a surface of its own (and frees it),
// Save writes its surface of the picture to the file. Pixels gives what the last Load read.
class PictureIo {
 public:
  virtual ~PictureIo() = default;
  virtual bool Load(const std::string& file) = 0;
  virtual bool Save(const std::string& file) = 0;
  virtual std::vector<uint8_t> LoadedPixels(const std::string& file) = 0;
};
std::unique_ptr<PictureIo> MakeOurPictureIo();
std::unique_ptr<PictureIo> MakeSdlPictureIo();

// Registers the picture rows with the benchmark library.
void RegisterPictureBenchmarks();

}  // namespace peers
