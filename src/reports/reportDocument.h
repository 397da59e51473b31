// A report as one marked-up document, and the heading that opens its pages.
#pragma once
#include <string>

#include "reports/familyModel.h"
#include "reports/reportOptions.h"

namespace rw::reports {

// The document of options.kind; options.person must be someone for the
// reports about a person (see findPerson in kinprintCommand.h).
std::string reportDocument(const Family& family, const ReportOptions& options);

// The page heading: set, report, person, date and page, then a rule; at most 80 columns.
std::string pageHeading(const Family& family, const ReportOptions& options, unsigned page);

// The day as the reports write it: "3 JAN 2027".
std::string dayText(long day);

// The person typed as on the person form: a number, a name as the name
// index holds it, or "?" and a pattern of name parts. 0 when nobody.
int findPerson(const Family& family, const std::string& typed);

}  // namespace rw::reports
