// Shared by the interchange tests: the SAMPLE set and a generated set copied
// into a test's folder, and GEDCOM compared without its header date.
#pragma once
#include <cstdlib>
#include <string>

#include "support/sampleSet.h"
#include "support/testPlatform.h"
#include "tools/dataSetGenerator.h"

namespace rw::interchange::test {

inline std::string shareDir() { return rw::test::shareFolder(); }

inline void copySample(const rw::test::TestPlatform& tp) { rw::test::copySampleSet(tp); }

inline bool makeBigSet(const rw::test::TestPlatform& tp, const std::string& base = "BIG", int people = 9999) {
  tools::DataSetOptions o;
  o.people = people;
  o.base = base;
  o.dir = tp.dir();
  tools::DataSetSummary s;
  std::string error;
  return tools::writeDataSet(o, s, error);
}

// The file without its "1 DATE" line under HEAD.
inline std::string withoutHeaderDate(std::string g) {
  const auto at = g.find("\n1 DATE ");
  if (at != std::string::npos && at < g.find("\n0 ", 1)) g.erase(at, g.find('\n', at + 1) - at);
  return g;
}

// Empty when a and b are the same, else the first line where they part
// (a full diff of two large files would not fit in memory).
inline std::string firstDifference(const std::string& a, const std::string& b) {
  if (a == b) return {};
  std::size_t at = 0, line = 1;
  while (at < a.size() && at < b.size() && a[at] == b[at]) {
    if (a[at] == '\n') ++line;
    ++at;
  }
  const auto lineOf = [at](const std::string& s) {
    const std::size_t from = s.rfind('\n', at == 0 ? 0 : at - 1);
    const std::size_t start = from == std::string::npos || at == 0 ? 0 : from + 1;
    return s.substr(start, s.find('\n', start) - start);
  };
  return "line " + std::to_string(line) + ": \"" + lineOf(a) + "\" / \"" + lineOf(b) + "\"";
}

}  // namespace rw::interchange::test
