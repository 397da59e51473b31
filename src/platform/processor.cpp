/*
 * Asks the compiler's processor checks once and keeps the answers, grouped so that one flag
 * vouches for a whole set of instructions.
 */
#include "platform/processor.h"

namespace rw::platform {

namespace {

ProcessorFeatures ask() {
  ProcessorFeatures f;
#if defined(__x86_64__) && defined(__GNUC__)
  f.popcnt = __builtin_cpu_supports("popcnt");
  const bool bmi = __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2");
  f.avx2 = bmi && __builtin_cpu_supports("avx2");
  f.avx512 = bmi && f.popcnt && __builtin_cpu_supports("lzcnt") && __builtin_cpu_supports("avx512f") &&
             __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl");
  // Builds on avx512, so testing this flag alone also covers everything avx512 stands for.
  f.avx512Bytes = f.avx512 && __builtin_cpu_supports("avx512vbmi2") && __builtin_cpu_supports("avx512cd");
#endif
  return f;
}

}  // namespace

const ProcessorFeatures& processorFeatures() {
  // Filled on the first call; C++ makes this initialization happen once even with several threads.
  static const ProcessorFeatures features = ask();
  return features;
}

}  // namespace rw::platform
