// Which records of the cached person file name a person as a spouse: the
// implied-spouse lookup then reads only those lines instead of the file.
// Derived from a person cache's text and stale once that text goes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "store/fileCache.h"

namespace rw {

// The forms of the index's scan: build() takes the wide one where this
// processor has it and it is allowed here, so tests can run each one.
// (A form with the processor's bit count gained a tenth: not kept.)
enum class SpouseScan {
  plain,
  avx512,  // AVX-512 (F, BW, VL) with BMI2: a block per step, few branches
};
struct SpouseScanLimits {
  bool avx512Allowed = true;
};
SpouseScanLimits& spouseScanLimits();
// The form build() uses now.
SpouseScan spouseScanInUse();

class SpouseIndex {
 public:
  // Indexes the lines of cache's text by the numbers in their spouse fields
  // (8, 11, 14, 17).
  void build(const FileCache& cache);
  void clear();
  // Built for other's text, which cache has taken over (FileCache::takeFrom).
  void followText(const FileCache& cache) { generation_ = cache.generation; }
  // Whether the index was built from the text cache holds now.
  bool builtFor(const FileCache& cache) const { return built_ && generation_ == cache.generation; }
  // The start of every line that may name number as a spouse, in text
  // order, into lines; false when number is not one the index knows by
  // (anything but plain digits 0 to 9999 without leading zeros), and the
  // caller must read every line.
  bool linesNaming(const std::string& number, std::vector<std::uint32_t>& lines) const;

 private:
  bool built_ = false;
  unsigned generation_ = 0;
  // Lines by number: those naming n are lines_[first_[n]] to lines_[first_[n + 1] - 1].
  std::vector<std::uint32_t> first_, lines_;
  // Lines with a spouse field that is not plain digits: a control byte in
  // it may hide, so every lookup reads them.
  std::vector<std::uint32_t> odd_;
};

}  // namespace rw
