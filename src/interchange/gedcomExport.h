// A data file set as a GEDCOM 5.5.1 file (UTF-8).
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "store/dataSet.h"

namespace rw::interchange {

struct ExportOptions {
  std::string version;  // after SOUR KINPORT
  std::string date;     // the header's DATE, "20 DEC 2026"; none when empty
};

struct ExportCounts {
  int people = 0, families = 0, notes = 0, sources = 0, addresses = 0;
  int skippedRecords = 0;    // records without a name entry, or a number's second record
  int skippedBlocks = 0;     // entry blocks of numbers without a name entry
  int skippedAddresses = 0;  // address lines of such numbers
};

// The first line of the header's NOTE that lists the five item headings by
// slot ("1 CAUSE OF DEATH", "4" for an empty one), for the import to read.
inline constexpr const char* kItemHeadingsNote = "KINPORT ITEM HEADINGS";

// Which of a person's marriages (date, place as stored) a reference heading
// "~B DATE OF MARRIAGE: ... ~b" cites: the first whose date or place it
// names, else the first; -1 when the heading names no marriage. Export and
// import both decide with it, so the citation stays where it was.
int citedMarriage(const std::string& heading,
                  const std::vector<std::pair<std::string, std::string>>& marriages);

// The whole file, lines ended by '\n'.
std::string exportGedcom(const DataSet& set, const ExportOptions& options, ExportCounts* counts = nullptr);

}  // namespace rw::interchange
