// The calendar: birthdays and wedding anniversaries of a year, month by
// month, of living people unless the options ask for everyone; death
// anniversaries when chosen. Only dates with day and month count; a
// 29 February falls on 28 February in a year that has none.
#pragma once
#include <string>
#include <vector>

#include "reports/familyModel.h"
#include "reports/reportOptions.h"

namespace rw::reports {

enum class CalendarKind { birthday, wedding, death };

struct CalendarEvent {
  int month = 0, day = 0;  // in the calendar's year
  CalendarKind kind = CalendarKind::birthday;
  int person = 0, spouse = 0;
  int since = 0;  // the year of the event itself
};

// The calendar of the year of options.today. With options.living full,
// everyone; otherwise living people only (a wedding: both of the couple).
std::vector<CalendarEvent> calendarEvents(const Family& family, const ReportOptions& options);
std::string calendarDocument(const Family& family, const ReportOptions& options);

}  // namespace rw::reports
