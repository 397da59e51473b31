// Deleting a person: every file of the data file set that mentions the
// number is rewritten, one after the other (the store does the cutting);
// here the user is told what failed.
#include "screens/deletePerson.h"

#include "store/personDeletion.h"
#include "store/settings.h"
#include "telling/outcomeTeller.h"

namespace rw {
namespace {

// Whether the deletion goes on after one file (a missing one has nothing
// to lose), the user told of what failed.
bool carryOn(const Outcome& status) {
  tellOutcome(status);
  tellTempFileFailure(status, kDeletionTempName);
  return status.ok() || status == Happened::noFile;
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
