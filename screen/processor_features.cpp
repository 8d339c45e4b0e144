/*
 * Tests the processor's features on the first request and keeps the answer for later callers.
 */
#include <glyf/screen/processor_features.h>

namespace glyf {

namespace {

ProcessorFeatures Probe() {
  ProcessorFeatures f;
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  // Fills the data the tests below read, in case a static initialiser gets here first.
  __builtin_cpu_init();
  f.avx512bw = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
               __builtin_cpu_supports("avx512vl");
  f.avx512vbmi = __builtin_cpu_supports("avx512vbmi");
  f.bmi2 = __builtin_cpu_supports("bmi2");
#endif
  return f;
}

}  // namespace

const ProcessorFeatures& Processor() {
  // Probe runs once, even when several threads make the first call together.
  static const ProcessorFeatures features = Probe();
  return features;
}

}  // namespace glyf
