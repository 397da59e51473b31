#include "entry/savePerson.h"

#include <string>

#include "platform/dos.h"
#include "store/nameIndex.h"
#include "store/personFile.h"
#include "store/settings.h"
#include "telling/outcomeTeller.h"
#include "toolkit/boxes.h"

namespace rw {
namespace {

// The stored-person path rewrites the file with the person's line last, so
// the old record is never gone before the new one is there; the new-person
// path adds the line at the end. The cache, when loaded, is the file's
// text already, and takes the new text after.
Outcome writeRecord(Desk& desk, const std::string& line) {
  const PersonRecord& p = desk.person;
  WrittenText written;
  Outcome status;
  if (desk.personOnFile && platform::dos().exists(settings().personFile)) {
    status = replacePersonRecord(p.number, line, &written, desk.personFile.loadedText());
  } else {
    desk.personFile.checkCache();
    status = appendPersonRecord(line, &written);
  }
  desk.personFile.keepWrittenText(written);
  return status;
}

}  // namespace

SaveResult savePerson(Desk& desk) {
  PersonRecord& p = desk.person;
  if (p.number.empty()) return SaveResult::noNumber;
  const std::string who = "(#" + p.number + ")";
  if (!desk.names.isSavableNumber(p.number)) {
    alertBox(p.name, who, "PERSON NOT SAVED!", "No such number in the name index", AlertWait::ThreeSeconds);
    return SaveResult::notSaved;
  }
  ++desk.changeCount;

  const Outcome written = writeRecord(desk, formatPersonLine(p));
  // Writing the record anew after a failed read would leave the old one beside it.
  const bool unread = written == Happened::noFile && desk.personOnFile;
  tellOutcome(written, {p.name, who, "PERSON NOT SAVED!",
                        unread ? "The data file could not be read" : "The data file could not be written"});
  if (!written) return SaveResult::notSaved;
  desk.personOnFile = true;

  std::string name = p.name, number = p.number;
  desk.names.matchNameNumber(name, number);
  if (desk.names.entryBirthDate != p.birthDate) {
    WrittenText index;
    const Outcome dated = setIndexBirthDate(p.number, p.birthDate, &index);
    desk.names.keepWrittenText(index);
    tellOutcome(dated, {p.name, who + " SAVED,", "BIRTH DATE NOT SAVED", "in the name index"});
    if (!dated) return SaveResult::notSaved;
  }

  p.number.clear();
  p.name.clear();
  desk.names.lastAssignedNumber = 0;
  return SaveResult::saved;
}

}  // namespace rw
