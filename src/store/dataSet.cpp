// The whole set in and out. Reading goes through the format readers of the
// store (readNameLine, readPersonLine, EntryBlockReader, readAddressLine,
// readDataSetFile); writing through their formatters and createTempFile and
// replaceFile, one file at a time.
#include "store/dataSet.h"

#include <cctype>

#include "platform/dos.h"
#include "platform/dosFile.h"
#include "platform/fieldReader.h"
#include "store/bibliography.h"
#include "store/changeJournal.h"
#include "store/dataText.h"
#include "store/lineFields.h"
#include "store/nameLine.h"
#include "store/tempFiles.h"

namespace rw {
namespace {

constexpr int kHeadingSize = 32;
// Every write in this file goes through this one name, so a write must be finished and its file
// moved or removed before the next one starts.
constexpr const char* kTempName = "KINPORT.TMP";

// A value as a field holds it: no bar or control character, at most max.
std::string fieldValue(const std::string& value, int max) {
  std::string out;
  appendFieldValue(out, value, max);
  return out;
}

// Lines that are neither an entry nor the end are passed over. The entry is stored before lastLine
// is looked at, so an entry on the last line is kept.
void readNames(platform::DosFile& file, std::vector<NameEntry>& names) {
  NameEntry e;
  for (NameLineRead r = readNameLine(file, e); r.kind != NameLine::end; r = readNameLine(file, e)) {
    if (r.kind == NameLine::entry) names.push_back(e);
    if (r.lastLine) break;
  }
}

void readRecords(platform::DosFile& file, std::vector<PersonRecord>& records) {
  PersonRecord p;
  for (PersonLineRead r = readPersonLine(p, file); r.kind != PersonLine::end; r = readPersonLine(p, file)) {
    if (r.kind == PersonLine::record) records.push_back(p);
    if (r.lastLine) break;
  }
}

void readBlocks(const std::string& dosName, std::vector<EntryBlock>& blocks) {
  auto f = platform::DosFile::open(dosName, "r");
  if (!f) return;
  EntryBlockReader reader(*f);
  // b is copied into the list, not moved, because next reuses its line strings for the following
  // block.
  EntryBlock b;
  while (reader.next(b)) blocks.push_back(b);
}

// The message for a write of dosName that ended with status; status itself.
Outcome written(Outcome status, const std::string& dosName, std::string& error) {
  switch (status.what) {
    case Happened::done:
    case Happened::doneNotFlushed:
      return status;
    case Happened::noSpace:
    case Happened::spaceUnknown:  // the space check refused all the same
      error = "cannot create a temporary file for " + dosName + ": not enough disk space";
      break;
    case Happened::notCreated:
      error = "cannot create a temporary file for " + dosName;
      break;
    case Happened::notReplaced:
      // The outcome names the file where the finished text waits.
      error = "cannot put " + dosName + " in place; the finished text is in " + kTempName;
      break;
    default:
      error = "cannot write " + dosName + " (disk full?)";
      break;
  }
  return status;
}

Outcome writeThroughTemp(const std::string& dosName, const std::string& text, std::string& error,
                         bool binary = false) {
  return written(replaceContent(kTempName, dosName, text, binary), dosName, error);
}

}  // namespace

DataSetNames dataSetNames(const std::string& base) {
  Settings s;
  s.baseName = base;
  deriveFileNames(s);
  DataSetNames n;
  n.base = base;
  n.personFile = s.personFile;
  n.nameFile = s.nameFile;
  n.biographyFile = s.biographyFile;
  n.referenceFile = s.referenceFile;
  n.addressFile = s.addressFile;
  n.settingsFile = base + ".DAT";
  n.logFile = base + ".LOG";
  n.bibliographyFile = base + ".BBL";
  return n;
}

Outcome readDataSet(const DataSetNames& files, DataSet& set, std::string& error) {
  set = DataSet{};
  // The set's own headings and date format, as loadSettings takes them.
  Settings own;
  own.usaDateFormat.clear();
  (void)readDataSetFile(files.settingsFile, own, true);  // none: no headings of its own
  for (auto& h : own.itemHeading)
    for (auto& c : h) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  set.itemHeading = own.itemHeading;
  set.dataSetFlag = own.dataSetFlag;
  set.usaDateFormat = own.usaDateFormat;
  // A set that has begun holds its .NAM and .GEN only once the first name
  // and the first record are saved: until then they read as empty. A file
  // that is there and cannot be opened, or a set of no files, is an error.
  const bool begun = dataSetExists(files);
  auto absent = [&](const std::string& name) { return begun && !platform::dos().exists(name); };
  if (auto names = platform::DosFile::open(files.nameFile, "r")) {
    readNames(*names, set.names);
  } else if (!absent(files.nameFile)) {
    error = "cannot open the name index " + files.nameFile;
    return {Happened::noFile, files.nameFile};
  }
  if (auto people = platform::DosFile::open(files.personFile, "r")) {
    readRecords(*people, set.records);
  } else if (!absent(files.personFile)) {
    error = "cannot open the person file " + files.personFile;
    return {Happened::noFile, files.personFile};
  }
  readBlocks(files.biographyFile, set.biographies);
  readBlocks(files.referenceFile, set.references);
  if (auto f = platform::DosFile::open(files.addressFile, "r")) {
    AddressLine a;
    while (readAddressLine(*f, a)) set.addresses.push_back(a);
  }
  set.bibliography = readBibliography(files.bibliographyFile);
  return {};
}

bool dataSetExists(const DataSetNames& files) {
  auto& d = platform::dos();
  for (const auto* n : {&files.personFile, &files.nameFile, &files.biographyFile, &files.referenceFile,
                        &files.addressFile, &files.settingsFile}) {
    if (d.exists(*n)) return true;
  }
  return false;
}

namespace {

// Each file of a new set in the order it is prepared, and the text it gets.
struct NewFile {
  const std::string* name;
  const std::vector<EntryBlock>* blocks;  // an entry file, written by the block writer
  std::string text;                       // any other
};

// One file of a new set written whole under its prepared name, through
// KINPORT.TMP and replaceFile (which flushes it first).
Outcome prepareFile(const NewFile& file, std::string& error) {
  const std::string prepared = preparedName(*file.name);
  if (!file.blocks) return written(replaceContent(kTempName, prepared, file.text), *file.name, error);
  Outcome made;
  auto f = createTempFile(kTempName, prepared, made);
  if (!f) {
    error = "cannot create a temporary file for " + *file.name;
    return made;
  }
  bool ok = true;
  for (const auto& b : *file.blocks) ok = writeDeskBlock(*f, b.number, b.lines) && ok;
  ok = f->close() && ok;
  f.reset();
  if (!ok) platform::dos().remove(kTempName);  // a torn copy; a finished one stays, as the user is told
  return written(ok ? replaceFile(kTempName, prepared) : Outcome{Happened::notWritten, prepared}, *file.name,
                 error);
}

// The bibliography is among them only when the new set has one: a .BBL
// already beside the place of a new set is the user's and stays.
std::vector<const std::string*> newSetFiles(const DataSetNames& files, bool withBibliography = false) {
  std::vector<const std::string*> out{&files.nameFile,    &files.personFile,   &files.biographyFile,
                                      &files.referenceFile, &files.addressFile, &files.settingsFile,
                                      &files.logFile};
  if (withBibliography) out.push_back(&files.bibliographyFile);
  return out;
}

void removeIfThere(const std::string& name) {
  auto& d = platform::dos();
  if (d.exists(name)) d.remove(name);
}

}  // namespace

Outcome writeNewDataSet(const DataSetNames& files, const DataSet& set, const std::string& logText,
                        std::string& error) {
  std::vector<NewFile> order;
  std::string text;
  for (const auto& e : set.names) text += formatNameLine(e) + '\n';
  order.push_back({&files.nameFile, nullptr, text});
  text.clear();
  for (const auto& p : set.records) text += formatPersonLine(p) + '\n';
  order.push_back({&files.personFile, nullptr, text});
  // Blocks go through the block writer, which holds the format's rules.
  order.push_back({&files.biographyFile, &set.biographies, {}});
  order.push_back({&files.referenceFile, &set.references, {}});
  text.clear();
  for (const auto& a : set.addresses) text += formatAddressLine(a) + '\n';
  order.push_back({&files.addressFile, nullptr, text});
  text.clear();
  for (const auto& h : set.itemHeading) text += fieldValue(h, kHeadingSize - 1) + '\n';
  text += fieldValue(set.dataSetFlag, 1) + '\n' + fieldValue(set.usaDateFormat, 1) + '\n';
  order.push_back({&files.settingsFile, nullptr, text});
  order.push_back({&files.logFile, nullptr, logText});
  const bool withBibliography = !set.bibliography.empty();
  text.clear();
  for (const auto& l : set.bibliography) text += l + '\n';
  if (withBibliography) order.push_back({&files.bibliographyFile, nullptr, text});

  Outcome prepared;
  for (const NewFile& f : order) {
    prepared.then(prepareFile(f, error));
    if (!prepared) {
      removeUnfinishedImport(files);
      return prepared;
    }
  }
  // Nothing is in place yet. The name index goes last: the set lists of the
  // menu and the setup go by it, so a set in the middle of this shows nowhere.
  std::vector<Replacement> together;
  for (const std::string* name : newSetFiles(files, withBibliography))
    if (name != &files.nameFile) together.push_back({preparedName(*name), *name});
  together.push_back({preparedName(files.nameFile), files.nameFile});
  Outcome w = std::move(prepared);
  w.then(replaceTogether(setJournalName(files.base), kImportTitle + files.base, together));
  if (w.ok()) return w;
  error = w == Happened::notReplaced ? "cannot put the new files in place"
                                     : "cannot write the journal " + setJournalName(files.base);
  // None of the set's files was here before this import (it holds the lock
  // and found none): those already in place go again.
  for (const std::string* name : newSetFiles(files, withBibliography)) removeIfThere(*name);
  removeUnfinishedImport(files);
  return w;
}

Outcome writeNewSetFiles(const DataSetNames& files, const std::vector<SetFileBytes>& newFiles,
                         const std::string& title, std::string& error) {
  auto removeAll = [&] {
    for (const SetFileBytes& f : newFiles) {
      removeIfThere(f.name);
      removeIfThere(preparedName(f.name));
    }
    removeIfThere(setJournalName(files.base));
  };
  Outcome w;
  for (const SetFileBytes& f : newFiles) {
    w.then(writeThroughTemp(preparedName(f.name), f.bytes, error, true));
    if (!w) {
      removeAll();
      return w;
    }
  }
  // The name index goes last, as in an import: until it is there the set shows nowhere.
  std::vector<Replacement> together;
  for (const SetFileBytes& f : newFiles)
    if (f.name != files.nameFile) together.push_back({preparedName(f.name), f.name});
  for (const SetFileBytes& f : newFiles)
    if (f.name == files.nameFile) together.push_back({preparedName(f.name), f.name});
  w.then(replaceTogether(setJournalName(files.base), title, together));
  if (w.ok()) return w;
  error = w == Happened::notReplaced ? "cannot put the new files in place"
                                     : "cannot write the journal " + setJournalName(files.base);
  // The caller found none of these files here: those already in place go again.
  removeAll();
  return w;
}

std::vector<std::string> unfinishedImportFiles(const DataSetNames& files) {
  std::vector<std::string> found;
  auto& d = platform::dos();
  const std::string journalName = setJournalName(files.base);
  ChangeJournal journal;
  const bool importJournal =
      readChangeJournal(journalName, journal) && journal.title.rfind(kImportTitle, 0) == 0;
  if (importJournal) {
    found.push_back(journalName);
    for (const std::string* name : newSetFiles(files))
      if (d.exists(*name)) found.push_back(*name);
  }
  for (const std::string* name : newSetFiles(files, true))
    if (d.exists(preparedName(*name))) found.push_back(preparedName(*name));
  return found;
}

void removeUnfinishedImport(const DataSetNames& files) {
  // The journal goes last: until then the files it names are known for what they are.
  std::vector<std::string> found = unfinishedImportFiles(files);
  const std::string journalName = setJournalName(files.base);
  for (const std::string& f : found)
    if (f != journalName) removeIfThere(f);
  removeIfThere(journalName);
  removeIfThere(preparedName(journalName));
}

Outcome writeWholeFile(const std::string& dosName, const std::string& text, std::string& error, bool binary) {
  return writeThroughTemp(dosName, text, error, binary);
}

Outcome lineFieldCounts(const std::string& dosName, std::vector<int>& counts) {
  counts.clear();
  auto f = platform::DosFile::open(dosName, "r");
  if (!f) return {Happened::noFile, dosName};
  std::string scratch;
  int fields = 1;
  bool any = false;  // the line so far holds a character or a bar
  for (;;) {
    const FieldDelimiter d = readField(scratch, 2, *f);
    any = any || !scratch.empty();
    if (d == FieldDelimiter::bar) {
      ++fields;
      any = true;
    } else if (d == FieldDelimiter::newline) {
      counts.push_back(fields);
      fields = 1;
      any = false;
    } else {
      if (any) counts.push_back(fields);
      return {};
    }
  }
}

}  // namespace rw
