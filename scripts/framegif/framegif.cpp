// framegif: an animated GIF from headless frames, for the README's moving pictures.
//
//   framegif --rate HZ [--hold CS] OUT.gif FRAME.png...
//
// The frames are 8-bit indexed PNGs of one size, written at HZ frames a second (a frame
// at every retrace). A GIF counts its delays in whole centiseconds and browsers show
// delays under 2 as 10, so frames are dropped to keep every delay at 2 or more while the
// animation keeps real time: frame i is due at i x 100 / HZ centiseconds, and a frame is
// kept when its due time, rounded, is at least 2 after the last kept one. Each kept frame
// carries its own 256-entry colour table, so colour cycling shows; the last one is held
// for CS centiseconds (default 100) before the animation starts again. The GIF is written
// under a temporary name and renamed into place.
#include <gif_lib.h>
#include <png.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // palette indices, row by row
  GifColorType colours[256]{};
};

// Reads an 8-bit palette PNG; false with a reason when it is not one.
bool ReadIndexedPng(const std::string& path, Picture& out, std::string& why) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    why = std::strerror(errno);
    return false;
  }
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    std::fclose(file);
    why = "not a readable PNG";
    return false;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  png_colorp palette = nullptr;
  int count = 0;
  const bool indexed = png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE &&
                       png_get_bit_depth(png, info) == 8 &&
                       png_get_PLTE(png, info, &palette, &count);
  if (!indexed) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    why = "not an 8-bit indexed PNG";
    return false;
  }
  out.width = int(png_get_image_width(png, info));
  out.height = int(png_get_image_height(png, info));
  for (int i = 0; i < count && i < 256; ++i)
    out.colours[i] = GifColorType{palette[i].red, palette[i].green, palette[i].blue};
  out.pixels.resize(size_t(out.width) * out.height);
  for (int y = 0; y < out.height; ++y)
    png_read_row(png, out.pixels.data() + size_t(y) * out.width, nullptr);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  return true;
}

// The frames kept and the delay of each (centiseconds to the next).
struct Kept {
  size_t frame;
  int delay;
};

std::vector<Kept> Decimate(size_t frames, double rate, int hold) {
  std::vector<Kept> kept;
  long last = 0;
  for (size_t i = 0; i < frames; ++i) {
    const long due = std::lround(double(i) * 100.0 / rate);
    if (!kept.empty() && due - last < 2) continue;
    if (!kept.empty()) kept.back().delay = int(due - last);
    kept.push_back(Kept{i, hold});
    last = due;
  }
  return kept;
}

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "framegif: %s\n", message.c_str());
  std::exit(1);
}

bool WriteGif(const std::string& path, const std::vector<std::string>& inputs,
              const std::vector<Kept>& kept, std::string& why) {
  int error = 0;
  GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
  if (!gif) {
    why = GifErrorString(error);
    return false;
  }
  bool ok = true;
  Picture first;
  for (size_t k = 0; k < kept.size() && ok; ++k) {
    Picture picture;
    if (!ReadIndexedPng(inputs[kept[k].frame], picture, why)) {
      why = inputs[kept[k].frame] + ": " + why;
      ok = false;
      break;
    }
    if (k == 0) {
      first = picture;
      ok = EGifPutScreenDesc(gif, picture.width, picture.height, 8, 0, nullptr) == GIF_OK;
      // Loop for ever (the application extension browsers read).
      const unsigned char loop[] = {1, 0, 0};
      ok = ok && EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
           EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_OK &&
           EGifPutExtensionBlock(gif, 3, loop) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;
    } else if (picture.width != first.width || picture.height != first.height) {
      why = inputs[kept[k].frame] + ": not the size of the first frame";
      ok = false;
      break;
    }
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.DelayTime = kept[k].delay;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    const size_t length = EGifGCBToExtension(&control, extension);
    ColorMapObject* map = GifMakeMapObject(256, picture.colours);
    ok = ok && map &&
         EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension) == GIF_OK &&
         EGifPutImageDesc(gif, 0, 0, picture.width, picture.height, false, map) == GIF_OK;
    for (int y = 0; ok && y < picture.height; ++y)
      ok = EGifPutLine(gif, picture.pixels.data() + size_t(y) * picture.width, picture.width) ==
           GIF_OK;
    GifFreeMapObject(map);
    if (!ok && why.empty()) why = GifErrorString(gif->Error);
  }
  if (EGifCloseFile(gif, &error) != GIF_OK && ok) {
    why = GifErrorString(error);
    ok = false;
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  double rate = 0;
  int hold = 100;
  std::vector<std::string> args(argv + 1, argv + argc);
  size_t a = 0;
  for (; a + 1 < args.size() && args[a].rfind("--", 0) == 0; a += 2) {
    if (args[a] == "--rate")
      rate = std::atof(args[a + 1].c_str());
    else if (args[a] == "--hold")
      hold = std::atoi(args[a + 1].c_str());
    else
      Fail("unknown option " + args[a]);
  }
  if (!(rate > 0) || hold < 0 || args.size() < a + 2)
    Fail("usage: framegif --rate HZ [--hold CS] OUT.gif FRAME.png...");
  const std::string out = args[a];
  const std::vector<std::string> inputs(args.begin() + long(a) + 1, args.end());
  const std::vector<Kept> kept = Decimate(inputs.size(), rate, hold);
  const std::string temporary = out + ".part";
  std::string why;
  if (!WriteGif(temporary, inputs, kept, why)) {
    std::remove(temporary.c_str());
    Fail("cannot write " + out + ": " + why);
  }
  const mode_t mask = umask(0);  // giflib creates its file for the owner only
  umask(mask);
  chmod(temporary.c_str(), 0666 & ~mask);
  if (std::rename(temporary.c_str(), out.c_str()) != 0) {
    std::remove(temporary.c_str());
    Fail("cannot write " + out + ": " + std::strerror(errno));
  }
  std::printf("framegif: %s: %zu of %zu frames\n", out.c_str(), kept.size(), inputs.size());
  return 0;
}
