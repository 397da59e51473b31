// Shared by the interchange tests: the SAMPLE set and a generated set copied
// into a test's folder, and GEDCOM compared without its header date.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "interchange/gedcomExport.h"
#include "interchange/gedcomFile.h"
#include "interchange/gedcomImport.h"
#include "store/bibliography.h"
#include "store/dataSet.h"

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

// The lines of a file that are not blank (each ends with LF).
inline int linesOf(const std::string& gedcom) {
  int n = 0;
  for (std::size_t at = 0; at < gedcom.size();) {
    std::size_t nl = gedcom.find('\n', at);
    if (nl == std::string::npos) nl = gedcom.size();
    n += gedcom.find_first_not_of(" \t\r", at) < nl;
    at = nl + 1;
  }
  return n;
}

// What the summary of the import of bytes (in, into base) says the set
// holds, against the set written and read back; and every line counted.
inline void expectSummaryIsTheSet(const std::string& bytes, const std::string& base, const JobResult& in) {
  ImportReport r;
  importGedcom(bytes, r);
  ASSERT_TRUE(in.ok) << in.message;
  DataSet set;
  std::string error;
  ASSERT_TRUE(readDataSet(dataSetNames(base), set, error)) << error;
  EXPECT_EQ(r.people, static_cast<int>(set.names.size())) << base;
  EXPECT_EQ(r.people, static_cast<int>(set.records.size())) << base;
  EXPECT_EQ(r.notes, static_cast<int>(set.biographies.size())) << base;
  EXPECT_EQ(r.sources, static_cast<int>(set.references.size())) << base;
  EXPECT_EQ(r.bibliography, static_cast<int>(bibliographyEntries(set.bibliography).size())) << base;
  EXPECT_EQ(r.addresses, static_cast<int>(set.addresses.size())) << base;
  ExportCounts counts;
  exportGedcom(set, {"1", ""}, &counts);
  EXPECT_EQ(r.familiesHeld, counts.families) << base;
  const LineTally& t = r.lines;
  EXPECT_EQ(t.lines, linesOf(bytes)) << base;
  EXPECT_EQ(t.of(LineDestination::header) + t.dataLines() + t.notUnderstood, t.lines) << base;
  EXPECT_EQ(t.stored() + t.of(LineDestination::notKept), t.dataLines()) << base;
  // The log the import wrote tells the same.
  EXPECT_NE(in.message.find(r.summary()), std::string::npos) << base;
}

}  // namespace rw::interchange::test
