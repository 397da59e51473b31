// What the readers of a data file set would trip over, found without
// changing anything.
#pragma once
#include <string>
#include <vector>

#include "store/dataSet.h"

namespace rw::interchange {

struct CheckFinding {
  std::string kind;  // a short heading shared by findings of one kind
  std::string what;  // the one case
  // A person known only to the name index is allowed: told, but no fault.
  bool fault = true;
};

// set as read by readDataSet; genFields from lineFieldCounts of its .GEN.
std::vector<CheckFinding> checkDataSet(const DataSet& set, const std::vector<int>& genFields);

}  // namespace rw::interchange
