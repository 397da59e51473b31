// Deleting a person: every file of the data file set that mentions the
// number is rewritten, one after the other (the store does the cutting);
// here the user is told what failed.
#include "screens/deletePerson.h"

#include <string_view>

#include "screens/outcomeTeller.h"
#include "store/personDeletion.h"
#include "store/settings.h"
#include "toolkit/consoleOutput.h"
#include "toolkit/fieldEditor.h"

namespace rw {
namespace {

// Standard output of a DOS program is in text mode: each line end leaves
// as CR LF, so the message starts in column 1 like the space check's own.
void tellFailure(std::string_view what) {
  stdoutPrint("\r\n\r\nTEMPORARY FILE CREATION ERROR!\r\n\r\n");
  stdoutPrint(what);
  stdoutPrint("\r\n\r\n");
  waitForEnter();
  stdoutPrint("\r\n\r\n");
}

// Whether the deletion goes on after one file, the user told of what failed.
bool carryOn(const Outcome& status) {
  tellOutcome(status);
  switch (status.what) {
    case Happened::done:
    case Happened::doneNotFlushed:
    case Happened::noFile:
      return true;
    case Happened::notCreated:
      tellFailure(std::string("UNABLE TO CREATE ") + kDeletionTempName);
      return false;
    case Happened::notWritten:
      tellFailure(std::string("UNABLE TO WRITE ") + kDeletionTempName);
      return false;
    default:
      return false;
  }
}

}  // namespace

int deletePerson(PersonFile& persons, const std::string& number) {
  // An empty number names nobody; comparing it would empty every blank field.
  if (number.empty()) return 0;
  const Settings& s = settings();
  WrittenText text;
  Outcome records = removePersonRecords(number, s.personFile, &text);
  if (records != Happened::noFile) persons.keepWrittenText(text);
  if (!carryOn(records)) return -1;
  for (const std::string* entryFile : {&s.biographyFile, &s.referenceFile})
    if (!carryOn(removeEntryBlocks(*entryFile, number))) return -1;
  if (!carryOn(removeAddressLines(number))) return -1;
  return 0;
}

}  // namespace rw
