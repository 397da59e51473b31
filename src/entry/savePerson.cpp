#include "entry/savePerson.h"

#include <string>

#include "platform/dos.h"
#include "store/nameIndex.h"
#include "store/personFile.h"
#include "store/settings.h"
#include "toolkit/boxes.h"

namespace rw {
namespace {

// The stored-person path rewrites the file with the person's line last, so
// the old record is never gone before the new one is there; the new-person
// path adds the line at the end. The cache, when loaded, is the file's
// text already, and takes the new text after.
WriteStatus writeRecord(Desk& desk, const std::string& line) {
  const PersonRecord& p = desk.person;
  WrittenText written;
  WriteStatus status;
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

int savePerson(Desk& desk) {
  PersonRecord& p = desk.person;
  if (p.number.empty()) return 0;
  if (!desk.names.isSavableNumber(p.number)) {
    alertBox(p.name, "(#" + p.number + ")", "PERSON NOT SAVED!", "No such number in the name index",
             AlertWait::ThreeSeconds);
    return -1;
  }
  ++desk.changeCount;

  const WriteStatus written = writeRecord(desk, formatPersonLine(p));
  if (written == WriteStatus::noFile && desk.personOnFile) {
    // Writing the record anew would leave the old one beside it.
    alertBox(p.name, "(#" + p.number + ")", "PERSON NOT SAVED!", "The data file could not be read",
             AlertWait::ThreeSeconds);
    return -1;
  }
  if (written != WriteStatus::done) {
    if (written != WriteStatus::refused)
      alertBox(p.name, "(#" + p.number + ")", "PERSON NOT SAVED!", "The data file could not be written",
               AlertWait::ThreeSeconds);
    return -1;
  }
  desk.personOnFile = true;

  std::string name = p.name, number = p.number;
  desk.names.matchNameNumber(name, number);
  if (desk.names.entryBirthDate != p.birthDate) {
    WrittenText index;
    const WriteStatus dated = setIndexBirthDate(p.number, p.birthDate, &index);
    desk.names.keepWrittenText(index);
    if (dated != WriteStatus::done) {
      if (dated != WriteStatus::refused)
        alertBox(p.name, "(#" + p.number + ") SAVED,", "BIRTH DATE NOT SAVED", "in the name index",
                 AlertWait::ThreeSeconds);
      return -1;
    }
  }

  p.number.clear();
  p.name.clear();
  desk.names.lastAssignedNumber = 0;
  return 1;
}

}  // namespace rw
