// What every report writes the same way: data text made safe for the
// document printer's markup, a person's facts in one line, who counts as
// living, and the list of what a report could not follow.
#pragma once
#include <string>
#include <vector>

#include "reports/familyModel.h"
#include "reports/reportOptions.h"

namespace rw::reports {

// Data text as the printer prints it literally: "~" as "^" (its tilde),
// "@" (which would hide a word) as "(at)".
std::string plainText(const std::string& text);
// text cut or padded with blanks to width.
std::string fitted(const std::string& text, std::size_t width);
// A line for an 80-column page: as it is when it fits, else broken at blanks
// (or hard at 80 when a word is longer), each further piece indented by
// indent blanks; every piece ends with a newline. Markup pairs count as
// characters here, so a line with them breaks a little early.
inline constexpr std::size_t kPageWidth = 80;
std::string wrapped(const std::string& line, std::size_t indent);
// A fill-in blank of width characters: the printer draws it as a line.
std::string blankField(std::size_t width);

// People with no death date or place, born (or with a child born) within
// kLivingYears of today; with nothing to tell, a person counts as living.
inline constexpr int kLivingYears = 100;
bool isLiving(const Family& family, const Person& person, long today);

// What the options let a report show of a person.
enum class Shown { everything, nameOnly, nothing };
Shown shownOf(const Family& family, const Person& person, const ReportOptions& options);

// "b. 3 FEB 1821 OLD MILL, d. 11 NOV 1889 OLD MILL"; empty when nothing is known.
std::string lifeLine(const Person& person);
// "NAME (#12)", or "(living)" when the person is left out.
std::string personLabel(const Family& family, int number, const ReportOptions& options);

// Collects what a report met and could not follow, told at its end.
class Unfollowed {
 public:
  void add(std::string what);
  bool empty() const { return items_.empty(); }
  // The closing section, or nothing when all was followed.
  std::string section() const;

 private:
  std::vector<std::string> items_;
};

}  // namespace rw::reports
