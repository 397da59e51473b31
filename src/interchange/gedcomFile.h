// The three jobs on whole files, as the command line and the menu run them.
#pragma once
#include <functional>
#include <string>

#include "store/livingPeople.h"
#include "store/outcome.h"

namespace rw::interchange {

// Told how far a long job has come: done of total steps.
using Progress = std::function<void(const char* stage, int done, int total)>;

struct JobResult {
  bool ok = false;
  std::string message;  // what went wrong, or the summary
  bool incomplete = false;  // an import of a file that looks cut short: done, but not whole
  // The store's outcome behind a failed read or write of a file (the user
  // was told of it where it happened); done otherwise.
  Outcome outcome;
};

// The set base to GEDCOM file gedName, through a temporary file; living
// people as living says (livingFilter.h).
JobResult exportDataSet(const std::string& base, const std::string& gedName, const Progress& progress = {},
                        LivingRule living = LivingRule::full);
// gedName as the new set newBase in the current folder, and newBase.LOG.
JobResult importGedcomFile(const std::string& gedName, const std::string& newBase,
                           const Progress& progress = {});
// What the readers would trip over in the set base; ok when nothing.
JobResult checkDataSetFiles(const std::string& base, const Progress& progress = {});

}  // namespace rw::interchange
