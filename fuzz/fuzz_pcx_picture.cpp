// Fuzz target: a PCX picture read from arbitrary bytes (its first bytes made the
// format's), loaded into a memory surface and drawn into a guarded view.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "picture_harness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  return glyf::fuzz::InitializeTarget(
      [](const std::string& folder) { glyf::fuzz::WritePictureSeeds(folder, "pcx"); });
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  std::vector<uint8_t> bytes(data, data + size);
  // The maker byte, a version and run-length encoding: a PCX, whatever follows.
  bytes[0] = 0x0A;
  if (bytes[1] == 1 || bytes[1] > 5) bytes[1] = 5;
  bytes[2] = 1;
  glyf::fuzz::LoadAndDraw(bytes.data(), bytes.size());
  return 0;
}
