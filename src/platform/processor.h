// Which of the wider instruction sets this processor runs, for the code
// that has a faster form for them. Asked once; all false off x86-64.
#pragma once

namespace rw::platform {

struct ProcessorFeatures {
  // AVX-512 F, BW and VL with BMI1, BMI2, LZCNT and POPCNT.
  bool avx512 = false;
  // All that, and the byte compress of VBMI2 and the lane counts of CD.
  bool avx512Bytes = false;
};

const ProcessorFeatures& processorFeatures();

}  // namespace rw::platform
