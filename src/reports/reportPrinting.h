// A report through the document printer, to the setup's PRINTOUT
// DESTINATION (or another one given): the document is written whole to
// KINPRINT.TMP, printed with page numbers and the report's heading on
// every page, and removed.
#pragma once
#include <string>

#include "reports/familyModel.h"
#include "reports/reportOptions.h"

namespace rw::reports {

inline constexpr const char* kReportDocumentFile = "KINPRINT.TMP";

struct PrintOutcome {
  bool ok = false;
  bool stopped = false;  // Esc stopped it
  std::string problem;   // why it was not printed
};

// settings() names the destination and the printer type.
PrintOutcome printReport(const Family& family, const ReportOptions& options);

}  // namespace rw::reports
