// The name index report: everyone with a name, by surname, then given
// names, then birth date, grouped under the surname's first letter.
#pragma once
#include <string>
#include <vector>

#include "reports/familyModel.h"
#include "reports/reportOptions.h"

namespace rw::reports {

// Person numbers in the order of the report. The order is KEYRANK's (a
// sort key line per person, sorted by the sort library's line order):
// the surname is the name's first word, as the person form is typed.
std::vector<int> nameIndexOrder(const Family& family);
std::string nameIndexDocument(const Family& family, const ReportOptions& options);

}  // namespace rw::reports
