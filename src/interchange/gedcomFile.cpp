#include "interchange/gedcomFile.h"

#include "interchange/dataSetCheck.h"
#include "interchange/gedcomExport.h"
#include "interchange/gedcomImport.h"
#include "interchange/livingFilter.h"
#include "interchange/setJobStart.h"
#include "platform/calendar.h"
#include "platform/dosFile.h"
#include "platform/programStart.h"
#include "store/caseTwins.h"
#include "store/changeJournal.h"
#include "store/dataSet.h"
#include "store/dataSetLock.h"
#include "store/dataText.h"
#include "store/dateReckoning.h"
#include "store/settings.h"
#include "telling/outcomeTeller.h"

namespace rw::interchange {
namespace {

std::string headerDate() {
  static const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                        "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  const platform::CalendarDate d = platform::today();
  // Keeps kMonths from being read out of range; the empty result makes exportGedcom leave out the
  // DATE line.
  if (d.month < 1 || d.month > 12) return {};
  return std::to_string(d.day) + ' ' + kMonths[d.month - 1] + ' ' + std::to_string(d.year);
}

// Whether the file at dosName begins as a GEDCOM file does ("0 HEAD",
// after a byte order mark if any): only such a file, an earlier export,
// may be replaced by an export.
bool beginsAsGedcom(const std::string& dosName) {
  auto f = platform::DosFile::open(dosName, "rb");
  if (!f) return false;
  std::string start(16, '\0');
  start.resize(f->read(start.data(), start.size()));
  if (start.rfind("\xEF\xBB\xBF", 0) == 0) start.erase(0, 3);
  return start.rfind("0 HEAD", 0) == 0 &&
         (start.size() == 6 || start[6] == '\r' || start[6] == '\n' || start[6] == ' ');
}

// Why an export must not write gedName, or empty when it may (outputRefusal).
std::string exportTargetRefusal(const DataSetNames& files, const std::string& gedName) {
  return outputRefusal(files, gedName, {"GEDCOM file", "it does not begin with 0 HEAD", beginsAsGedcom});
}

}  // namespace

JobResult exportDataSet(const std::string& base, const std::string& gedName, const Progress& progress,
                        LivingRule living) {
  JobResult result;
  DataSet set;
  const DataSetNames files = dataSetNames(base);
  if (result.message = exportTargetRefusal(files, gedName); !result.message.empty()) return result;
  // Read under the set's lock, so that no KINDESK writes the set meanwhile;
  // the lock holds the folder's temporary files too, KINPORT.TMP with them.
  const SetLockAtStart lock = lockSetAtStart(base);
  if (!lock.held) {
    result.message = lock.refusal;
    return result;
  }
  if (progress) progress("Reading the data files", 0, 3);
  result.outcome = readDataSet(files, set, result.message);
  if (!result.outcome) return result;
  if (progress) progress("Writing GEDCOM", 1, 3);
  const platform::CalendarDate now = platform::today();
  const LivingFiltered shown = withLivingRule(set, living, dayNumber(now.year, now.month, now.day));
  ExportCounts counts;
  const std::string text =
      exportGedcom(shown.set, {std::string(platform::packageVersion()), headerDate()}, &counts);
  if (progress) progress("Saving the file", 2, 3);
  result.outcome = writeWholeFile(gedName, text, result.message);
  tellOutcome(result.outcome);
  if (!result.outcome) return result;
  if (progress) progress("Done", 3, 3);
  result.ok = true;
  result.message = lock.finished + gedName + ": " + std::to_string(counts.people) + " people, " +
                   std::to_string(counts.families) + " families, " + std::to_string(counts.notes) +
                   " notes, " + std::to_string(counts.sources) + " sources, " +
                   std::to_string(counts.addresses) + " addresses";
  if (living != LivingRule::full)
    result.message +=
        "\n" + std::to_string(shown.living) +
        (living == LivingRule::omit ? " living people left out" : " living people by name only");
  if (counts.skippedRecords || counts.skippedBlocks || counts.skippedAddresses)
    result.message +=
        "; left out for want of a name entry (see kinport check): " + std::to_string(counts.skippedRecords) +
        " records, " + std::to_string(counts.skippedBlocks) + " entries, " +
        std::to_string(counts.skippedAddresses) + " addresses";
  return result;
}

JobResult importGedcomFile(const std::string& gedName, const std::string& newBase, const Progress& progress) {
  JobResult result;
  std::string base;
  if (!plainBaseName(newBase, base)) {
    result.message = "the new set's name must be 1 to 8 letters, digits, _ or - (no folder): " + newBase;
    return result;
  }
  const DataSetNames files = dataSetNames(base);
  // Held while the new set is written, so that no program opens it half made.
  Settings lockFor;
  lockFor.baseName = base;
  deriveFileNames(lockFor);
  const DataSetLock lock = lockDataSet(lockFor);
  if (!lock.held()) {
    result.message = lock.refusal();
    return result;
  }
  // What a killed import of this name left is no set: it goes, and this
  // import makes the set anew. The folder's temporary files that a killed
  // run left go too, as at any start under the locks.
  removeUnfinishedImport(files);
  const std::string finished = finishLeftChange(lockFor);
  if (dataSetExists(files)) {
    result.message = finished + "a data file set " + base + " is already here; choose another name";
    return result;
  }
  if (progress) progress("Reading the GEDCOM file", 0, 3);
  std::string bytes;
  if (!readWholeFile(gedName, bytes)) {
    result.message = "cannot read " + gedName;
    return result;
  }
  if (progress) progress("Converting", 1, 3);
  ImportReport report;
  const DataSet set = importGedcom(bytes, report);
  if (report.people == 0) {
    result.message = gedName + " holds no people (INDI records); nothing was written";
    if (!report.problems.empty()) result.message += "\n" + report.summary();
    return result;
  }
  if (progress) progress("Writing the data files", 2, 3);
  const std::string summary = base + " from " + gedName + ":\n" + report.summary();
  result.outcome = writeNewDataSet(files, set, summary, result.message);
  tellOutcome(result.outcome);
  if (!result.outcome) {
    result.message += "; no data file set " + base + " was made";
    return result;
  }
  if (progress) progress("Done", 3, 3);
  result.ok = true;
  result.incomplete = report.incomplete;
  result.message = summary + "(also in " + files.logFile + ")";
  return result;
}

JobResult checkDataSetFiles(const std::string& base, const Progress& progress) {
  JobResult result;
  const DataSetNames files = dataSetNames(base);
  // A killed import's leftover is no set, however much of it is there.
  if (const std::vector<std::string> left = unfinishedImportFiles(files); !left.empty()) {
    result.message = base + ": an import of " + base + " did not finish; it left";
    for (const std::string& f : left) result.message += " " + f;
    result.message += ". Import it again: that removes them first";
    return result;
  }
  ChangeJournal pending;
  if (readChangeJournal(setJournalName(base), pending)) {
    result.message = base + ": the " + pending.title + " was interrupted (" + setJournalName(base) +
                     "); KINDESK or kinport export finishes it when it opens the set";
    return result;
  }
  DataSet set;
  if (progress) progress("Reading the data files", 0, 2);
  result.outcome = readDataSet(files, set, result.message);
  if (!result.outcome) return result;
  std::vector<int> fields;
  // The file was just read; without its counts the check has no line lengths to judge.
  (void)lineFieldCounts(files.personFile, fields);
  if (progress) progress("Checking", 1, 2);
  std::vector<CheckFinding> findings = checkDataSet(set, fields);
  for (const CaseTwin& twin : findCaseTwins(base))
    findings.push_back(
        {"files that differ only in case (one is used, the others are not)", caseTwinText(twin)});
  if (progress) progress("Done", 2, 2);
  int faults = 0;
  for (const auto& f : findings) faults += f.fault ? 1 : 0;
  result.ok = faults == 0;
  if (findings.empty()) {
    result.message = base + ": " + std::to_string(set.names.size()) + " names, " +
                     std::to_string(set.records.size()) + " records: nothing to report";
    return result;
  }
  result.message = base + ": " + std::to_string(faults) + (faults == 1 ? " problem" : " problems");
  if (faults < static_cast<int>(findings.size())) {
    const std::size_t notes = findings.size() - static_cast<std::size_t>(faults);
    result.message += ", " + std::to_string(notes) + (notes == 1 ? " note" : " notes");
  }
  std::string kind;
  for (const auto& f : findings) {
    if (f.kind != kind) {
      kind = f.kind;
      result.message += "\n" + kind + ":";
    }
    result.message += "\n  " + f.what;
  }
  return result;
}

}  // namespace rw::interchange
