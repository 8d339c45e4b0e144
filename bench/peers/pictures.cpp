// The picture rows: "Load PCX 640x480", "Save PNG 640x480" and so on, each with an "ours"
// and an "sdl" implementation. Before timing, each side's files are checked: what the
// other side (and this one) reads back from them must be the picture's indices, or the
// row fails instead of giving a figure. PNG saving reports both files' sizes (our PNG is
// to be no larger than the peer's).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "pictures.h"

namespace peers {

const TestPicture& BenchPicture() {
  static const TestPicture picture = [] {
    TestPicture p;
    p.pixels.resize(size_t(p.width) * p.height);
    uint32_t seed = 12345;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        // Flat areas and gradients as drawn art has them, and a block of noise.
        uint8_t v = uint8_t(((x / 40) * 16 + (y / 30)) & 0xFF);
        if (y > 200 && y < 320) v = uint8_t((x + y) / 3);
        if (x > 480 && y > 360) {
          seed = seed * 1103515245 + 12345;
          v = uint8_t(seed >> 16);
        }
        p.pixels[size_t(y) * p.width + x] = v;
      }
    p.palette.resize(768);
    for (int i = 0; i < 768; ++i)
      p.palette[i] = uint8_t((i * 37) ^ (i / 3));
    return p;
  }();
  return picture;
}

namespace {

std::string Folder() {
  static const std::string folder = [] {
    auto path = std::filesystem::temp_directory_path() /
                ("glyf-peer-pictures-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                      ("glyf-peer-pictures-" + std::to_string(::getpid())),
                                  ignored);
    });
    return path.string();
  }();
  return folder;
}

// A side made for one benchmark run or one check.
std::unique_ptr<PictureIo> Side(bool ours) {
  return ours ? MakeOurPictureIo() : MakeSdlPictureIo();
}

// The file a side writes (and that load rows read: the loads read our own files); the save
// rows write theirs under the tag "timed".
std::string FileOf(const char* format, bool ours, const char* tag = "") {
  return Folder() + "/" + tag + (ours ? "ours." : "sdl.") + format;
}

// Checks a format once: each side saves (when it can), and every file saved is read back
// by both sides as the picture's indices. The message is empty when all agree.
const std::string& CheckFormat(const char* format) {
  static std::map<std::string, std::string> checks;
  auto it = checks.find(format);
  if (it != checks.end()) return it->second;
  std::string message;
  const std::vector<uint8_t>& want = BenchPicture().pixels;
  for (bool writer : {true, false}) {
    if (!Side(writer)->Save(FileOf(format, writer))) {
      if (writer) message = std::string("cannot save ") + format;
      continue;
    }
    for (bool reader : {true, false})
      if (Side(reader)->LoadedPixels(FileOf(format, writer)) != want)
        message = std::string(reader ? "ours" : "sdl") + " reads other indices from " +
                  (writer ? "our " : "SDL's ") + format;
  }
  return checks.emplace(format, message).first->second;
}

void LoadRow(benchmark::State& state, const char* format, bool ours) {
  const std::string& check = CheckFormat(format);
  if (!check.empty()) return state.SkipWithError(check.c_str());
  const std::string file = FileOf(format, true);
  std::unique_ptr<PictureIo> io = Side(ours);
  for (auto _ : state)
    if (!io->Load(file)) return state.SkipWithError("load failed");
}

void SaveRow(benchmark::State& state, const char* format, bool ours) {
  const std::string& check = CheckFormat(format);
  if (!check.empty()) return state.SkipWithError(check.c_str());
  std::unique_ptr<PictureIo> io = Side(ours);
  const std::string file = FileOf(format, ours, "timed-");
  if (!ours && std::string(format) == "pcx")
    return state.SkipWithError("n/a: SDL2_image saves no PCX");
  for (auto _ : state)
    if (!io->Save(file)) return state.SkipWithError("save failed");
  state.counters["bytes"] = double(std::filesystem::file_size(file));
  if (std::string(format) == "png") {
    const auto our = std::filesystem::file_size(FileOf(format, true));
    const auto peer = std::filesystem::file_size(FileOf(format, false));
    state.SetLabel("PNG files: ours " + std::to_string(our) + " bytes, SDL2_image's " +
                   std::to_string(peer) + " bytes");
  }
}

}  // namespace

void RegisterPictureBenchmarks() {
  for (const char* format : {"pcx", "bmp", "png"}) {
    std::string upper = format;
    for (char& c : upper)
      c = char(c - 'a' + 'A');
    for (bool ours : {true, false})
      benchmark::RegisterBenchmark(
          ("Load " + upper + " 640x480/" + (ours ? "ours" : "sdl")).c_str(), LoadRow, format, ours);
  }
  for (const char* format : {"pcx", "bmp", "png"}) {
    std::string upper = format;
    for (char& c : upper)
      c = char(c - 'a' + 'A');
    for (bool ours : {true, false})
      benchmark::RegisterBenchmark(
          ("Save " + upper + " 640x480/" + (ours ? "ours" : "sdl")).c_str(), SaveRow, format, ours);
  }
}

}  // namespace peers
