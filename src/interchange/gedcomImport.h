// A GEDCOM file as a data file set: what fits the formats goes in, the rest
// is counted and told.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "interchange/gedcomLineTally.h"
#include "store/dataSet.h"

namespace rw::interchange {

struct ImportReport {
  int people = 0, families = 0, notes = 0, sources = 0, addresses = 0;  // families: FAM records read
  int familiesHeld = 0;  // the couples and parents the set has from them
  int bibliography = 0;  // sources in the bibliography (sources: the reference blocks)
  int numbersKept = 0, numbersAssigned = 0;
  int charactersChanged = 0;             // transliterated or replaced by '?'
  std::map<std::string, int> cut;        // field -> values cut to fit
  std::map<std::string, int> notPlaced;  // what -> how many could not be placed
  std::map<std::string, int> inBiography;  // heading -> facts kept as biography lines
  std::string charset;
  bool incomplete = false;            // no TRLR: the file was cut short, perhaps inside a record
  std::vector<std::string> problems;  // the reader's, with line numbers
  LineTally lines;                    // where each line of the file went

  int cutTotal() const;
  int notPlacedTotal() const;
  // The summary: counts, where the file's lines went, then what was cut or
  // could not be placed.
  std::string summary() const;
};

// parse and convert; set is filled even from a file full of faults.
DataSet importGedcom(std::string_view bytes, ImportReport& report);

}  // namespace rw::interchange
