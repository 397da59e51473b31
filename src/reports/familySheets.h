// The sheets about one family and one person: the family group sheet (a
// couple, their marriage and their children, with fill-in blanks for what
// is not known) and the person sheet (everything the set holds of one person).
#pragma once
#include <string>
#include <vector>

#include "reports/familyModel.h"
#include "reports/reportOptions.h"

namespace rw::reports {

// The children of a couple in .GEN order; spouse 0: those with no other parent named.
std::vector<int> childrenOf(const Family& family, int person, int spouse);

// options.other names one spouse; otherwise every marriage in turn.
std::string groupSheetDocument(const Family& family, const ReportOptions& options);
std::string personSheetDocument(const Family& family, const ReportOptions& options);

}  // namespace rw::reports
