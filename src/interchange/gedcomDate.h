// Dates between the data files (free text of at most 11 characters, as
// people type them) and GEDCOM's date forms.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace rw::interchange {

// A stored date as GEDCOM writes it: "3 FEB 1821", "FEB 1821", "1821", with
// ABT, BEF, AFT, EST or CAL before it, or a range "BET 1820 AND 1825".
// Numeric dates (3/2/1821, 3.2.1821, 3-2-1821) are day-month-year, or
// month-day-year when usaFormat. Nothing when the text is not a date.
std::optional<std::string> parseStoredDate(std::string_view stored, bool usaFormat);

// parseStoredDate, or the text kept as a date phrase "(...)"; empty stays empty.
std::string toGedcomDate(std::string_view stored, bool usaFormat);

// A GEDCOM date as the data files keep it: qualifiers and exact dates as
// they stand, BET a AND b as "a-b", a phrase without its parentheses, an
// interpreted date without its phrase, calendar escapes left out. Longer
// than maxLength: the day, then the month is dropped, and *shortened is set;
// what still does not fit is cut.
std::string fromGedcomDate(std::string_view gedcom, std::size_t maxLength, bool* shortened = nullptr);

// A GEDCOM date as an import stores it in a field of maxLength: read first
// (prose such as "Tuesday, 9th November 1841" too), then written in the
// shortest of the set's forms that keeps day and month ("9 NOV 1841",
// "ABT 3 FEB 1821" as "~3 FEB 1821", "BEF 23 JUL 1930" as "<23.7.1930"),
// and cut only when none fits. A phrase that does not read keeps its
// years. whole: writing the stored form back gives the same GEDCOM, so the
// original text need not be kept beside it (a calendar escape, a cut, or a
// form the set writes otherwise all need it).
struct ImportedDate {
  std::string stored;
  bool whole = true;
};
ImportedDate importedDate(std::string_view gedcom, std::size_t maxLength);

}  // namespace rw::interchange
