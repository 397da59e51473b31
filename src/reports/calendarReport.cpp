/*
 * Lists the birthdays, weddings and, if asked, death anniversaries of a family for the year of
 * options.today, and sets them out as text. calendarEvents gathers and sorts them;
 * calendarDocument starts a heading at each change of month and so depends on that order.
 */
#include "reports/calendarReport.h"

#include <algorithm>

#include "reports/dateReckoning.h"
#include "reports/reportText.h"

namespace rw::reports {
namespace {

constexpr const char* kMonthNames[] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                       "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};

// Text that cannot be read as a date, or has no exact day, gives nothing, and the event is left
// out.
std::optional<DayDate> dayOf(const std::string& text, bool usa) {
  const std::optional<StoredDate> d = readStoredDate(text, usa);
  return d ? exactDay(*d) : std::nullopt;
}

}  // namespace

std::vector<CalendarEvent> calendarEvents(const Family& family, const ReportOptions& options) {
  const int year = dayDate(options.today).year;
  const bool everyone = options.living == LivingRule::full;
  // Without the full rule a person must be living today. For a wedding both spouses must pass.
  auto counts = [&](const Person& p) { return everyone || isLiving(family, p, options.today); };
  std::vector<CalendarEvent> out;
  auto add = [&](const DayDate& d, CalendarKind kind, int person, int spouse) {
    // Leaves out what happened after the calendar's year, so the count of years printed is never
    // negative.
    if (d.year > year) return;
    const DayDate on = anniversaryIn(d, year);
    out.push_back({on.month, on.day, kind, person, spouse, d.year});
  };
  for (const Person& p : family.people()) {
    if (!p.record) continue;
    if (counts(p)) {
      if (auto d = p.birth ? exactDay(*p.birth) : std::nullopt) add(*d, CalendarKind::birthday, p.number, 0);
      for (const Marriage& m : p.marriages) {
        // With records for 3 and 8, person 3 adds the wedding and person 8 skips it. If 3 has no
        // record, the loop passes over 3 and 8 adds it.
        const Person* s = family.find(m.spouse);
        // Each couple once: from the lower number, or from the one with a record.
        if (!s || (s->record && s->number < p.number) || !counts(*s)) continue;
        if (auto d = dayOf(m.date, family.usaDates())) add(*d, CalendarKind::wedding, p.number, m.spouse);
      }
    }
    // Outside the test for the living, which would otherwise drop the dead.
    if (options.deathAnniversaries && p.death)
      if (auto d = exactDay(*p.death)) add(*d, CalendarKind::death, p.number, 0);
  }
  // Stable, so events on one day stay in the order of the family's people.
  std::stable_sort(out.begin(), out.end(), [](const CalendarEvent& a, const CalendarEvent& b) {
    return a.month != b.month ? a.month < b.month : a.day < b.day;
  });
  return out;
}

std::string calendarDocument(const Family& family, const ReportOptions& options) {
  const int year = dayDate(options.today).year;
  std::string doc = "Year " + std::to_string(year) +
                    (options.living == LivingRule::full ? ", everyone" : ", living people only") + "\n";
  // No month is 0, so the first event always gets a heading; a month without events gets none.
  int month = 0;
  for (const CalendarEvent& e : calendarEvents(family, options)) {
    if (e.month != month) {
      month = e.month;
      doc += std::string("\n~B") + kMonthNames[month - 1] + "~b\n";
    }
    std::string what;
    // Someone born in 1950 shows 74 in the calendar for 2024.
    const int years = year - e.since;
    switch (e.kind) {
      case CalendarKind::birthday:
        what = "birthday   " + plainText(family.label(e.person)) + ", born " + std::to_string(e.since);
        break;
      case CalendarKind::wedding:
        what = "wedding    " + plainText(family.label(e.person)) + " and " + plainText(family.label(e.spouse));
        break;
      case CalendarKind::death:
        what = "died       " + plainText(family.label(e.person)) + ", " + std::to_string(e.since);
        break;
    }
    // The day takes 5 columns and the padded kind 11, together the 16 given to wrapped; change
    // them together.
    doc += wrapped(fitted("  " + std::to_string(e.day), 5) + what + " (" + std::to_string(years) + ")", 16);
  }
  return doc;
}

}  // namespace rw::reports
