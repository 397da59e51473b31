// The journal of a change that spans files. An operation that replaces
// several files (a deletion, the setup's save, group entry's SAVE, an
// import) first records what it is about to do, in a small journal file
// beside them, written whole and flushed before its first replacement; the
// journal goes after the last one. A program that later starts on the set
// and finds a journal finishes the change: the prepared temporary files
// that remain take their targets' places, and a deletion is done again
// over every file (cutting a number that is gone already changes nothing).
//
// The journal is DOS text, one step a line, '|' between fields:
//
//   ROOTWEAVE CHANGE|DELETION OF PERSON 12     what the user is told
//   DELETE|12                                  cut number 12 from the set
//   REPLACE|GEN1.TMP|SAMPLE.GEN                a prepared file to put in place
//   END
//
// Its life: absent -> written (renamed into place whole, so it is never
// seen half made) -> the replacements -> removed. A journal without its END
// line is not ours to act on and is dropped.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "store/dataText.h"
#include "store/settings.h"

namespace rw {

struct JournalStep {
  enum class Kind { replace, deletePerson };
  Kind kind = Kind::replace;
  std::string temp, target;  // replace
  std::string number;        // deletePerson
};

struct ChangeJournal {
  std::string title;  // upper case, for the one line the user is told
  std::vector<JournalStep> steps;
};

// A file prepared beside its target under a name of its own: the target's
// name with '$' for the last letter of its extension (SAMPLE.GEN gives
// SAMPLE.GE$), so that nothing takes it for the target.
std::string preparedName(const std::string& target);

// The journal of the data file set base: base + ".JNL", beside its files.
std::string setJournalName(const std::string& baseName);
// The setup's journal, beside the configuration file: KINCFG.JNL.
std::string setupJournalName();

// Writes the journal whole (through a temporary file beside it, flushed,
// then renamed); done before the first replacement of its change.
Outcome writeChangeJournal(const std::string& journalName, const ChangeJournal& journal);
// False when there is none, or it is torn (no END line).
bool readChangeJournal(const std::string& journalName, ChangeJournal& journal);
void removeChangeJournal(const std::string& journalName);

// One prepared temporary file, written whole and closed, and the file it replaces.
struct Replacement {
  std::string temp, target;
};
// Puts the prepared files in place as one change under the journal
// journalName: journal, replacements in order, journal removed. On a
// failure to write the journal the temporary files are removed and nothing
// changed. A replacement that fails ends the change
// there, journal removed: the files after it keep their temporary files
// for the caller to deal with; the outcome is that replacement's (with any
// replacement not flushed before it). Only a killed run leaves the journal.
Outcome replaceTogether(const std::string& journalName, const std::string& title,
                        const std::vector<Replacement>& replacements);

// The journal of the deletions of one save in the names window. Each
// number is recorded before any file of its person changes; the journal
// goes when the save is whole (every file cut and the name index written),
// and stays otherwise, for the next start to finish.
class PendingDeletions {
 public:
  explicit PendingDeletions(const std::string& baseName);
  // Unless ok, the journal could not be written: then nothing of that
  // person may be changed.
  Outcome add(const std::string& number);
  void end(bool whole);

 private:
  std::string journalName_;
  std::vector<std::string> numbers_;
  bool whole_ = true;  // no earlier save left deletions undone
};

// What a start found and did.
struct FinishedChange {
  enum class Result {
    none,         // no journal
    finished,     // the change is whole now
    notFinished,  // a step failed (told says why); the journal stays
  };
  Result result = Result::none;
  std::string title;
  // What the steps met that the user hears of before the line of message().
  Outcome told;
  // The one line for the user; empty for none.
  std::string message() const;
};

// Finishes the change recorded in journalName, if any, when isOurs accepts
// each of its steps (a journal with any other step is dropped, untouched).
// A deletion is cut from the files of the set s.
FinishedChange finishChange(const std::string& journalName, const Settings& s,
                            const std::function<bool(const JournalStep&)>& isOurs);

// What a program that holds the set's locks does at its start: finishes
// the set's change left by a killed run, then removes the temporary files
// such a run leaves in the current folder (not while a journal still needs
// one of them).
FinishedChange finishInterruptedChange(const Settings& s);

// The setup's change, finished at any program's start before the settings
// are loaded, under the current folder's lock (skipped, with none, while
// another program has the folder).
FinishedChange finishInterruptedSetup();

}  // namespace rw
