// A data file set as a GEDCOM 5.5.1 file (UTF-8).
#pragma once
#include <string>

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

// The whole file, lines ended by '\n'.
std::string exportGedcom(const DataSet& set, const ExportOptions& options, ExportCounts* counts = nullptr);

}  // namespace rw::interchange
