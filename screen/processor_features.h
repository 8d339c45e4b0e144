// The vector instructions the processor offers the drawing kernels (wide fills, masked
// sprite runs, map lookups): asked once, in one place, for every layer that chooses a kernel
// at run time.
#pragma once

namespace glyf {

/// Instruction sets the drawing kernels may choose at run time.
struct ProcessorFeatures {
  bool avx512bw = false;    ///< 64-byte vectors with byte masks: AVX-512 F, BW and VL
  bool avx512vbmi = false;  ///< byte permutes across 64 bytes: AVX-512 VBMI
  bool bmi2 = false;        ///< bit deposit and extract: BMI2
};

/// The processor's features, found on first use; all false off x86-64 or without GCC or
/// clang (the browser build among them).
const ProcessorFeatures& Processor();

}  // namespace glyf
