// Today's date, for files that carry the day they were written.
#pragma once

namespace rw::platform {

struct CalendarDate {
  int year = 0, month = 0, day = 0;  // month 1 to 12
};
// The local date of the host.
CalendarDate today();

}  // namespace rw::platform
