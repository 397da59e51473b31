/*
 * Asks the compiler's processor checks which instruction sets are present and keeps the answer for
 * the rest of the run.
 */
#include "platform/processor.h"

namespace rw::platform {

namespace {

ProcessorFeatures ask() {
  ProcessorFeatures f;
#if defined(__x86_64__) && defined(__GNUC__) && !defined(ROOTWEAVE_PORTABLE)
  f.avx512 = __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt") &&
             __builtin_cpu_supports("lzcnt") && __builtin_cpu_supports("avx512f") &&
             __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl");
  // Built on avx512, so this flag is never set without the other.
  f.avx512Bytes = f.avx512 && __builtin_cpu_supports("avx512vbmi2") && __builtin_cpu_supports("avx512cd");
#endif
  return f;
}

}  // namespace

const ProcessorFeatures& processorFeatures() {
  // Initialised on the first call, once even when several threads arrive together.
  static const ProcessorFeatures features = ask();
  return features;
}

}  // namespace rw::platform
