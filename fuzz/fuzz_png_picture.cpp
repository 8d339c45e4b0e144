// Fuzz target: a PNG picture read from arbitrary bytes (its first bytes made the
// format's), loaded into a memory surface and drawn into a guarded view.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "picture_harness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  return glyf::fuzz::InitializeTarget(
      [](const std::string& folder) { glyf::fuzz::WritePictureSeeds(folder, "png"); });
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) return 0;
  std::vector<uint8_t> bytes(data, data + size);
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  std::copy(kSignature, kSignature + 8, bytes.begin());
  glyf::fuzz::LoadAndDraw(bytes.data(), bytes.size());
  return 0;
}
