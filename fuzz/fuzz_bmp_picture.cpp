// Fuzz target: a BMP picture read from arbitrary bytes (its first bytes made the
// format's), loaded into a memory surface and drawn into a guarded view.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "picture_harness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  return glyf::fuzz::InitializeTarget(
      [](const std::string& folder) { glyf::fuzz::WritePictureSeeds(folder, "bmp"); });
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  std::vector<uint8_t> bytes(data, data + size);
  bytes[0] = 'B';
  bytes[1] = 'M';
  glyf::fuzz::LoadAndDraw(bytes.data(), bytes.size());
  return 0;
}
