// The workloads that the peer benchmark runs, and the plain interface through which every
// implementation (ours, the two peer libraries, the memset/memcpy limit) runs them. Each
// implementation lives in its own translation unit, so no two libraries' headers meet.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace peers {

enum class Op {
  Clear,        // fill the whole surface
  HLine,        // (x1, y) to (x2, y)
  VLine,        // (x1, y1) to (x1, y2)
  Bar,          // filled rectangle (x1, y1)-(x2, y2)
  Line,         // clipped line (x1, y1)-(x2, y2)
  Circle,       // outline at (x1, y1), radius
  FillCircle,   // disc at (x1, y1), radius
  FillPolygon,  // points
  PutImage,     // opaque source copied to (x1, y1)
  StretchRect,  // source scaled into (x1, y1)-(x2, y2)
  Sprite,       // transparent source (0 = transparent) drawn at (x1, y1)
  Text,         // text drawn with its top-left corner at (x1, y1)
};

struct Pt {
  int x, y;
};

// 8 x 8 one-bit glyph cells, one byte per row, bit 7 = leftmost pixel.
struct GlyphCells {
  int firstCode = 0;
  int count = 0;
  std::vector<uint8_t> rows;  // count x 8 bytes
};

// How the pixels each implementation changed are compared with the expected count.
enum class Agreement {
  Exact,    // the same number of pixels
  Nearest,  // within tolerancePercent: the rasterisation rules differ (see note)
};

// The font file format our text rows draw with (the peers draw the same glyphs their way).
enum class FontFormat { Dpf, Blf, Bmf };

struct Workload {
  std::string name;  // row of the table
  Op op;
  int width, height;  // destination surface
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int radius = 0;
  std::vector<Pt> points;
  int sourceWidth = 0, sourceHeight = 0;
  std::vector<uint8_t> source;  // sourceWidth x sourceHeight, row by row
  std::string text;
  const GlyphCells* glyphs = nullptr;
  uint8_t colour = 0xC3;
  uint8_t background = 0x55;
  uint16_t vesaMode = 0x101;  // the video mode the banked and linear runs use
  Agreement agreement = Agreement::Exact;
  int expected = -1;  // pixels changed; -1 = take the first peer that ran as reference
  double tolerancePercent = 0;
  std::string note;          // where the implementations' definitions differ
  bool memoryBound = false;  // a plain fill or copy: memset/memcpy speed is the goal
  FontFormat font = FontFormat::Dpf;
  bool scaling = false;  // a row of the scaling table (ns per pixel)
  // Goals the table judges: ours/best at most goalBest or ours/limit at most goalLimit,
  // whichever allows more; with limitRequired the limit ratio alone; goalSdl and
  // goalAllegro (when not 0) bound ours over that peer as well.
  double goalBest = 0.8;
  double goalLimit = 1.05;
  bool limitRequired = false;
  double goalSdl = 0;
  double goalAllegro = 0;
};

// One prepared workload of one implementation: its surface already holds the background.
class Job {
 public:
  virtual ~Job() = default;
  // One operation of the workload.
  virtual void Run() = 0;
  // The destination's width x height pixels, row by row, without pitch padding.
  virtual void Snapshot(std::vector<uint8_t>& pixels) = 0;
};

// An implementation: prepares jobs, or says why it cannot (why is then set, result null).
class Peer {
 public:
  virtual ~Peer() = default;
  virtual std::unique_ptr<Job> Prepare(const Workload& w, std::string& why) = 0;
};

// The implementations, each in its own file.
enum class OurSurface { Memory, Banked, Linear };
std::unique_ptr<Peer> MakeOurs(OurSurface surface);
std::unique_ptr<Peer> MakeAllegro();
std::unique_ptr<Peer> MakeSdl();
// The memset/memcpy limit: writes the bytes that differ between reference and the
// background run by run, with memset for fills and memcpy for copies.
std::unique_ptr<Job> MakeLimitJob(const Workload& w, const std::vector<uint8_t>& reference);

// Allegro's built-in 8 x 8 font as glyph cells (the same bits for every implementation).
const GlyphCells& AllegroFontCells();

// The workloads, in table order.
const std::vector<Workload>& Workloads();

}  // namespace peers
