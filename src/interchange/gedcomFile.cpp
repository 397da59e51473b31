#include "interchange/gedcomFile.h"

#include "interchange/gedcomExport.h"
#include "platform/calendar.h"
#include "store/dataSet.h"

#ifndef ROOTWEAVE_VERSION
#define ROOTWEAVE_VERSION "0"
#endif

namespace rw::interchange {

std::string headerDate() {
  static const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                        "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  const platform::CalendarDate d = platform::today();
  if (d.month < 1 || d.month > 12) return {};
  return std::to_string(d.day) + ' ' + kMonths[d.month - 1] + ' ' + std::to_string(d.year);
}

JobResult exportDataSet(const std::string& base, const std::string& gedName, const Progress& progress) {
  JobResult result;
  DataSet set;
  if (progress) progress("Reading the data files", 0, 3);
  if (!readDataSet(dataSetNames(base), set, result.message)) return result;
  if (progress) progress("Writing GEDCOM", 1, 3);
  ExportCounts counts;
  const std::string text = exportGedcom(set, {ROOTWEAVE_VERSION, headerDate()}, &counts);
  if (progress) progress("Saving the file", 2, 3);
  if (!writeWholeFile(gedName, text, result.message)) return result;
  if (progress) progress("Done", 3, 3);
  result.ok = true;
  result.message = gedName + ": " + std::to_string(counts.people) + " people, " +
                   std::to_string(counts.families) + " families, " + std::to_string(counts.notes) +
                   " notes, " + std::to_string(counts.sources) + " sources, " +
                   std::to_string(counts.addresses) + " addresses";
  if (counts.skippedBlocks || counts.skippedAddresses)
    result.message += "; left out for want of a name entry: " + std::to_string(counts.skippedBlocks) +
                      " entries, " + std::to_string(counts.skippedAddresses) + " addresses";
  return result;
}

}  // namespace rw::interchange
