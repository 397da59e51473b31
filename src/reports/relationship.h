// How person A is related to person B, in words: by blood through their
// nearest common ancestors (father, aunt, half-brother, second cousin once
// removed, great-grandson), else through one marriage (husband, husband's
// sister, brother's wife).
#pragma once
#include <string>
#include <vector>

#include "reports/familyModel.h"
#include "reports/reportOptions.h"

namespace rw::reports {

struct BloodLine {
  std::vector<int> ancestors;   // one common ancestor, or the couple
  int upFromA = 0, upFromB = 0;  // generations from A and from B to them
  std::vector<int> pathA, pathB;  // A ... ancestor, B ... ancestor (the first ancestor's)
  bool half = false;            // only one of a couple is common
  std::string words;            // what A is to B along this line
};

struct Relationship {
  std::string words;            // "second cousin once removed"; empty when none is found
  std::vector<BloodLine> lines;  // shortest first; empty for a marriage relation
  int throughSpouse = 0;        // the spouse of the in-law relation, 0 when none
};

// The words for A of the sex given, a and b generations below the common ancestors.
std::string kinshipWords(int a, int b, Sex sexOfA, bool half);
Relationship relationshipOf(const Family& family, int a, int b);
std::string relationshipDocument(const Family& family, const ReportOptions& options);

}  // namespace rw::reports
