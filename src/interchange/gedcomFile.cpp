#include "interchange/gedcomFile.h"

#include "interchange/dataSetCheck.h"
#include "interchange/gedcomExport.h"
#include "interchange/gedcomImport.h"
#include "platform/calendar.h"
#include "platform/dos.h"
#include "platform/fileSystem.h"
#include "store/changeJournal.h"
#include "store/dataSet.h"
#include "store/dataSetLock.h"
#include "store/dataText.h"
#include "store/settings.h"

#ifndef ROOTWEAVE_VERSION
#define ROOTWEAVE_VERSION "0"
#endif

namespace rw::interchange {
namespace {

std::string headerDate() {
  static const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                        "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  const platform::CalendarDate d = platform::today();
  if (d.month < 1 || d.month > 12) return {};
  return std::to_string(d.day) + ' ' + kMonths[d.month - 1] + ' ' + std::to_string(d.year);
}

// A new set's base name: a plain DOS name of up to 8 letters, digits, '_'
// or '-', in the current folder; upper case as the configuration keeps it.
bool plainBaseName(const std::string& name, std::string& upperName) {
  if (name.empty() || name.size() > 8) return false;
  upperName.clear();
  for (char c : name) {
    const bool ok =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!ok) return false;
    upperName.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
  }
  return true;
}

// Whether dosName is a file the package keeps: one of the set's, its
// bibliography or the configuration. Compared as files, so that another
// spelling or a link to one of them is caught too.
bool namesAPackageFile(const DataSetNames& files, const std::string& dosName) {
  const platform::FileStatus target = platform::fileStatus(platform::dos().hostPath(dosName));
  if (!target.exists) return false;
  for (const std::string& f :
       {files.personFile, files.nameFile, files.biographyFile, files.referenceFile, files.addressFile,
        files.settingsFile, files.logFile, files.base + ".BBL", configFileName()}) {
    const platform::FileStatus s = platform::fileStatus(platform::dos().hostPath(f));
    if (s.exists && s.device == target.device && s.inode == target.inode) return true;
  }
  return false;
}

// A change that a killed run left half done on the set s, finished: the
// line that tells so, with its line end, or empty.
std::string finishLeftChange(const Settings& s) {
  const std::string line = finishInterruptedChange(s).message();
  return line.empty() ? line : line + "\n";
}

// The set's lock and what a start does under it: a change a killed run
// left half done is finished, and the user is told in one line.
struct SetLockAtStart {
  DataSetLock lock;
  bool held = false;
  std::string refusal;
  std::string finished;  // the line, with its line end, or empty
};

SetLockAtStart lockSetAtStart(const std::string& base) {
  SetLockAtStart result;
  Settings s;
  s.baseName = base;
  deriveFileNames(s);
  result.lock = lockDataSet(s);
  result.held = result.lock.held();
  if (!result.held) {
    result.refusal = result.lock.refusal();
    return result;
  }
  result.finished = finishLeftChange(s);
  return result;
}

}  // namespace

JobResult exportDataSet(const std::string& base, const std::string& gedName, const Progress& progress) {
  JobResult result;
  DataSet set;
  const DataSetNames files = dataSetNames(base);
  if (namesAPackageFile(files, gedName)) {
    result.message =
        gedName +
        " is one of ROOTWEAVE's own files; nothing was written. Give the GEDCOM file a name of its own";
    return result;
  }
  // Read under the set's lock, so that no KINDESK writes the set meanwhile;
  // the lock holds the folder's temporary files too, KINPORT.TMP with them.
  const SetLockAtStart lock = lockSetAtStart(base);
  if (!lock.held) {
    result.message = lock.refusal;
    return result;
  }
  if (progress) progress("Reading the data files", 0, 3);
  if (!readDataSet(files, set, result.message)) return result;
  if (progress) progress("Writing GEDCOM", 1, 3);
  ExportCounts counts;
  const std::string text = exportGedcom(set, {ROOTWEAVE_VERSION, headerDate()}, &counts);
  if (progress) progress("Saving the file", 2, 3);
  if (!writeWholeFile(gedName, text, result.message)) return result;
  if (progress) progress("Done", 3, 3);
  result.ok = true;
  result.message = lock.finished + gedName + ": " + std::to_string(counts.people) + " people, " +
                   std::to_string(counts.families) + " families, " + std::to_string(counts.notes) +
                   " notes, " + std::to_string(counts.sources) + " sources, " +
                   std::to_string(counts.addresses) + " addresses";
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
  if (!writeNewDataSet(files, set, summary, result.message)) {
    result.message += "; no data file set " + base + " was made";
    return result;
  }
  if (progress) progress("Done", 3, 3);
  result.ok = true;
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
  if (!readDataSet(files, set, result.message)) return result;
  std::vector<int> fields;
  lineFieldCounts(files.personFile, fields);
  if (progress) progress("Checking", 1, 2);
  const std::vector<CheckFinding> findings = checkDataSet(set, fields);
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
