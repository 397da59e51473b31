// The options panel of one report: the person (typed as on the person
// form: a name, a number or "?" and name parts, F2 for the names window),
// the second person where the report has one, generations and switches.
#pragma once
#include "reports/familyModel.h"
#include "reports/reportOptions.h"

namespace rw::reports {

// Shows the panel for options.kind over the screen, filled from options,
// and lets the user edit it. True when the user asked to print (F10 or
// PgDn) with options that make sense (told in an alert box otherwise);
// false after Esc. options holds what was typed either way.
bool editReportOptions(const Family& family, ReportOptions& options);

}  // namespace rw::reports
