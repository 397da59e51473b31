#include "entry/savePerson.h"

#include <string>

#include "platform/dos.h"
#include "store/fileCache.h"
#include "store/nameIndex.h"
#include "store/personFile.h"
#include "store/settings.h"
#include "toolkit/boxes.h"

namespace rw {
namespace {

// A record may only be saved under a number of 1 to 9999 that the name
// index has an entry for: anything else is a record nobody can reach.
bool savableNumber(NameIndex& names, const std::string& number) {
  if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return false;
  const long n = leadingNumber(number);
  if (n < 1 || n > 9999) return false;
  std::string name, known = number;
  names.matchNameNumber(name, known);
  return !known.empty();
}

// The stored-person path rewrites the file with the person's line last, so
// the old record is never gone before the new one is there; the new-person
// path adds the line at the end.
WriteStatus writeRecord(Desk& desk, const std::string& line) {
  const PersonRecord& p = desk.person;
  if (desk.personOnFile && platform::dos().exists(settings().personFile))
    return replacePersonRecord(p.number, line);
  return appendPersonRecord(line);
}

}  // namespace

int savePerson(Desk& desk) {
  PersonRecord& p = desk.person;
  if (p.number.empty()) return 0;
  if (!savableNumber(desk.names, p.number)) {
    alertBox(p.name, "(#" + p.number + ")", "PERSON NOT SAVED!", "No such number in the name index",
             AlertWait::ThreeSeconds);
    return -1;
  }
  ++desk.changeCount;

  const WriteStatus written = writeRecord(desk, formatPersonLine(p));
  desk.personFile.releasePersonCache();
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
    const WriteStatus dated = setIndexBirthDate(p.number, p.birthDate);
    desk.names.releaseNameCache();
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
