// What a report is asked for: which report, about whom, how far, and what it shows.
#pragma once
#include <string>

namespace rw::reports {

enum class ReportKind { pedigree, group, descendants, ancestors, person, names, calendar, looseEnds, relationship };

// How living people are shown: everything, their names only, or not at all.
enum class LivingRule { full, namesOnly, omit };

struct ReportOptions {
  ReportKind kind = ReportKind::pedigree;
  int person = 0;       // the person the report is about (0: none chosen)
  int other = 0;        // the second person of a relationship, the spouse of a group sheet
  int generations = 0;  // 0: the report's default
  bool biographies = false, references = false, items = true, addresses = false;
  LivingRule living = LivingRule::full;
  bool deathAnniversaries = false;  // the calendar's choice
  long today = 0;                   // a day number (dateReckoning.h): what "living" and ages count from
};

inline constexpr int kMinGenerations = 1, kMaxGenerations = 15;
inline constexpr int kChartGenerations = 4, kListGenerations = 10;

// The command-line word of a report ("loose-ends") and its title ("LOOSE ENDS").
struct ReportName {
  ReportKind kind;
  const char* word;
  const char* title;
  bool needsPerson;
  bool usesGenerations;
  int defaultGenerations;
};
inline constexpr ReportName kReportNames[] = {
    {ReportKind::pedigree, "pedigree", "PEDIGREE CHART", true, true, kChartGenerations},
    {ReportKind::group, "group", "FAMILY GROUP SHEET", true, false, 0},
    {ReportKind::descendants, "descendants", "DESCENDANTS", true, true, kListGenerations},
    {ReportKind::ancestors, "ancestors", "ANCESTOR LIST", true, true, kListGenerations},
    {ReportKind::person, "person", "PERSON SHEET", true, false, 0},
    {ReportKind::names, "names", "NAME INDEX", false, false, 0},
    {ReportKind::calendar, "calendar", "CALENDAR", false, false, 0},
    {ReportKind::looseEnds, "loose-ends", "LOOSE ENDS", false, true, kListGenerations},
    {ReportKind::relationship, "relationship", "RELATIONSHIP", true, false, 0},
};
const ReportName& reportName(ReportKind kind);
// The generations a report works to: the options' value, or its default.
int generationsFor(const ReportOptions& options);

}  // namespace rw::reports
