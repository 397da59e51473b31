// The journal file: written whole, read back, and acted on at a start.
#include "store/changeJournal.h"

#include <cctype>
#include <functional>

#include "platform/dos.h"
#include "platform/dosFile.h"
#include "platform/fieldReader.h"
#include "platform/fileLock.h"
#include "store/dataSetLock.h"
#include "store/nameIndex.h"
#include "store/personDeletion.h"
#include "store/tempFiles.h"

namespace rw {
namespace {

constexpr const char* kHeader = "ROOTWEAVE CHANGE";
constexpr int kFieldSize = 128;  // a DOS path and a title fit with room to spare

// The name with its extension's last letter (or a new one) made '$'.
std::string withDollar(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  const std::size_t sep = name.find_last_of(":\\/");
  if (dot == std::string::npos || (sep != std::string::npos && dot < sep)) return name + ".$";
  if (dot + 1 == name.size()) return name + "$";
  std::string out = name;
  out.back() = '$';
  return out;
}

// The temporary files of the package's writers in the current folder, each
// made anew by its writer: a copy found at a start was left by a run that
// was killed (or kept after a failed replacement, which its run told).
// QUILLPAD's work files are its own to handle; the sort has its own marker.
constexpr const char* kFolderTempFiles[] = {"GEN.TMP",     "NAME.TMP",     "GEN1.TMP",    "DELETE1.TMP",
                                            "KINPORT.TMP", "KINPRINT.TMP", "ADDRESS.TMP", "KINBOOK.TMP"};

void removeIfThere(const std::string& name) {
  auto& d = platform::dos();
  if (d.exists(name)) d.remove(name);
}

bool doDeletion(const Settings& s, const std::string& number, Outcome& told) {
  bool ok = true;
  const auto fine = [&](Outcome w) {
    ok = (w.ok() || w == Happened::noFile) && ok;
    told.keep(std::move(w));
  };
  fine(removePersonRecords(number, s.personFile));
  fine(removeEntryBlocks(s.biographyFile, number));
  fine(removeEntryBlocks(s.referenceFile, number));
  fine(removeAddressLines(number, s.addressFile));
  fine(rewriteNameIndex(s.nameFile, [&](NameEntry& entry, const NameLineRead& read) {
    return read.kind == NameLine::entry && entry.number == number ? LineEdit::drop : LineEdit::keep;
  }));
  return ok;
}

// A journal that could not be made or written: the user hears that the
// file is as it was, as of a failed replacement.
Outcome journalFailure(Happened what, const std::string& name) {
  Outcome failed{what, name};
  failed.earlier.push_back(Outcome{Happened::notReplaced, name});
  return failed;
}

// The journal's text written into name, flushed to the disk with the
// folder that holds it. The file is made anew, exclusively.
Outcome writeJournalFile(const std::string& name, const std::string& text) {
  auto f = createFreshFile(name);
  if (!f) return journalFailure(Happened::notCreated, name);
  bool ok = f->write(text.data(), text.size()) == text.size();
  ok = f->sync() && ok;
  ok = f->close() && ok;
  f.reset();
  ok = ok && platform::dos().syncFolder(name);
  if (!ok) {
    platform::dos().remove(name);
    return journalFailure(Happened::notWritten, name);
  }
  return {};
}

// A journal is a file in the data folder, so what it names is outside
// input: only the replacements our writers make are acted on, each a
// temporary file of a known name put over a file of the set (or, for the
// setup, a settings file), and a deletion only of a person number.
bool isPersonNumber(const std::string& n) {
  if (n.empty() || n.size() > 5) return false;
  for (char c : n)
    if (c < '0' || c > '9') return false;
  return true;
}

bool sameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k)
    if (std::toupper(static_cast<unsigned char>(a[k])) != std::toupper(static_cast<unsigned char>(b[k]))) return false;
  return true;
}

bool setStepIsOurs(const JournalStep& step, const Settings& s) {
  if (step.kind == JournalStep::Kind::deletePerson) return isPersonNumber(step.number);
  bool target = false;
  for (const std::string& f : {s.personFile, s.nameFile, s.biographyFile, s.referenceFile, s.addressFile,
                               s.baseName + ".DAT", s.baseName + ".LOG", s.baseName + ".BBL"})
    target = target || sameName(step.target, f);
  return target && (sameName(step.temp, preparedName(step.target)) || sameName(step.temp, "GEN1.TMP"));
}

bool setupStepIsOurs(const JournalStep& step) {
  const std::size_t dot = step.target.rfind('.');
  return step.kind == JournalStep::Kind::replace && dot != std::string::npos &&
         sameName(step.target.substr(dot), ".DAT") && sameName(step.temp, settingsTempName(step.target));
}

}  // namespace

std::string preparedName(const std::string& target) { return withDollar(target); }

std::string setJournalName(const std::string& baseName) { return baseName + ".JNL"; }

std::string setupJournalName() {
  const std::string config = configFileName();
  return config.substr(0, config.rfind('.')) + ".JNL";
}

Outcome writeChangeJournal(const std::string& journalName, const ChangeJournal& journal) {
  std::string text = std::string(kHeader) + '|' + journal.title + '\n';
  for (const JournalStep& step : journal.steps) {
    if (step.kind == JournalStep::Kind::replace)
      text += "REPLACE|" + step.temp + '|' + step.target + '\n';
    else
      text += "DELETE|" + step.number + '\n';
  }
  text += "END\n";
  // A first journal is written in place: until its END line is on the disk
  // it is nothing. One that replaces a journal in force goes through a file
  // of its own, so that the old one stays whole until the new one is.
  if (!platform::dos().exists(journalName)) return writeJournalFile(journalName, text);
  const std::string temp = withDollar(journalName);
  if (Outcome w = writeJournalFile(temp, text); !w.ok()) return w;
  return replaceFile(temp, journalName);
}

bool readChangeJournal(const std::string& journalName, ChangeJournal& journal) {
  journal = ChangeJournal{};
  auto f = platform::DosFile::open(journalName, "r");
  if (!f) return false;
  std::string field;
  if (readField(field, kFieldSize, *f) != FieldDelimiter::bar || field != kHeader) return false;
  if (readField(journal.title, kFieldSize, *f) != FieldDelimiter::newline) return false;
  for (;;) {
    const FieldDelimiter d = readField(field, kFieldSize, *f);
    if (field == "END") return true;
    if (d != FieldDelimiter::bar) return false;
    JournalStep step;
    if (field == "REPLACE") {
      if (readField(step.temp, kFieldSize, *f) != FieldDelimiter::bar) return false;
      if (readField(step.target, kFieldSize, *f) != FieldDelimiter::newline) return false;
    } else if (field == "DELETE") {
      step.kind = JournalStep::Kind::deletePerson;
      if (readField(step.number, kFieldSize, *f) != FieldDelimiter::newline || step.number.empty())
        return false;
    } else {
      return false;
    }
    journal.steps.push_back(step);
  }
}

void removeChangeJournal(const std::string& journalName) { removeIfThere(journalName); }

Outcome replaceTogether(const std::string& journalName, const std::string& title,
                        const std::vector<Replacement>& replacements) {
  ChangeJournal journal;
  journal.title = title;
  for (const Replacement& r : replacements) {
    JournalStep step;
    step.temp = r.temp;
    step.target = r.target;
    journal.steps.push_back(step);
  }
  Outcome result = writeChangeJournal(journalName, journal);
  if (!result.ok()) {
    for (const Replacement& r : replacements) removeIfThere(r.temp);
    return result;
  }
  for (const Replacement& r : replacements) {
    result.then(replaceFile(r.temp, r.target));
    if (!result.ok()) break;
  }
  // A failed replacement is the caller's to tell and act on: no start may
  // finish later what the user is told did not happen.
  removeChangeJournal(journalName);
  return result;
}

std::string FinishedChange::message() const {
  switch (result) {
    case Result::finished:
      return "INTERRUPTED " + title + " FINISHED";
    case Result::notFinished:
      return "INTERRUPTED " + title + " NOT FINISHED";
    default:
      return {};
  }
}

FinishedChange finishChange(const std::string& journalName, const Settings& s,
                            const std::function<bool(const JournalStep&)>& isOurs) {
  FinishedChange done;
  ChangeJournal journal;
  auto& d = platform::dos();
  bool ours = readChangeJournal(journalName, journal);
  for (const JournalStep& step : journal.steps) ours = ours && isOurs(step);
  if (!ours) {
    // Cut short while it was written (no replacement had begun), or
    // nothing our writers make.
    if (d.exists(journalName)) d.remove(journalName);
    return done;
  }
  done.title = journal.title;
  done.result = FinishedChange::Result::finished;
  for (const JournalStep& step : journal.steps) {
    bool ok = true;
    if (step.kind == JournalStep::Kind::deletePerson) {
      ok = doDeletion(s, step.number, done.told);
    } else if (d.exists(step.temp)) {  // gone: that replacement was done
      Outcome replaced = replaceFile(step.temp, step.target);
      ok = replaced.ok();
      done.told.keep(std::move(replaced));
    }
    if (!ok) {
      done.result = FinishedChange::Result::notFinished;
      return done;
    }
  }
  removeChangeJournal(journalName);
  return done;
}

FinishedChange finishInterruptedChange(const Settings& s) {
  const std::string journal = setJournalName(s.baseName);
  const FinishedChange done =
      finishChange(journal, s, [&](const JournalStep& step) { return setStepIsOurs(step, s); });
  if (done.result == FinishedChange::Result::notFinished) return done;
  for (const char* name : kFolderTempFiles) removeIfThere(name);
  // The work files of printouts to files, which take their names only when whole.
  platform::DosFile::removeAbandonedUniqueFiles("");
  removeIfThere(withDollar(journal));
  // What a killed import or restore of this set prepared and never put in place.
  for (const std::string& f : {s.personFile, s.nameFile, s.biographyFile, s.referenceFile, s.addressFile,
                               s.baseName + ".DAT", s.baseName + ".LOG", s.baseName + ".BBL"})
    removeIfThere(preparedName(f));
  return done;
}

FinishedChange finishInterruptedSetup() {
  const std::string journal = setupJournalName();
  if (!platform::dos().exists(journal)) return {};
  const platform::FileLock::Attempt folder = platform::FileLock::acquire(kFolderLockName);
  if (folder.status != platform::FileLock::Status::Held) return {};
  FinishedChange done = finishChange(journal, settings(), setupStepIsOurs);
  if (done.result != FinishedChange::Result::notFinished) removeIfThere(withDollar(journal));
  return done;
}

PendingDeletions::PendingDeletions(const std::string& baseName) : journalName_(setJournalName(baseName)) {
  // Deletions that an earlier save of this run could not finish stay recorded.
  ChangeJournal earlier;
  if (!readChangeJournal(journalName_, earlier)) return;
  for (const JournalStep& step : earlier.steps)
    if (step.kind != JournalStep::Kind::deletePerson) return;
  for (const JournalStep& step : earlier.steps) numbers_.push_back(step.number);
  whole_ = false;
}

Outcome PendingDeletions::add(const std::string& number) {
  numbers_.push_back(number);
  ChangeJournal journal;
  // Short enough for one line of an alert box.
  journal.title = numbers_.size() == 1 ? "DELETION OF PERSON " + numbers_[0]
                                       : "DELETION OF " + std::to_string(numbers_.size()) + " PERSONS";
  for (std::size_t k = 0; k < numbers_.size(); ++k) {
    JournalStep step;
    step.kind = JournalStep::Kind::deletePerson;
    step.number = numbers_[k];
    journal.steps.push_back(step);
  }
  Outcome written = writeChangeJournal(journalName_, journal);
  if (!written.ok()) numbers_.pop_back();
  return written;
}

void PendingDeletions::end(bool whole) {
  if (whole && whole_ && !numbers_.empty()) removeChangeJournal(journalName_);
}

}  // namespace rw
