// KINDESK's state: the current person, the change count, the two file
// caches and the values the screens share. One per program run; tests make
// a fresh one.
#pragma once
#include <cstdint>
#include <string>

#include "screens/namesWindow.h"
#include "screens/navigator.h"
#include "store/nameIndex.h"
#include "store/personFile.h"

namespace rw {

struct Desk {
  Desk() = default;
  Desk(const Desk&) = delete;
  Desk& operator=(const Desk&) = delete;

  PersonRecord person;
  std::uint16_t changeCount = 0;  // the exit status
  bool personOnFile = false;
  int currentField = 0;  // the form entry last edited

  PersonFile personFile;
  NameIndex names;

  // The couple group entry shows: F4 sets it to the form's parents, and
  // group entry keeps it as the user changes the father or mother there.
  std::string groupFatherName, groupFatherNumber;
  std::string groupMotherName, groupMotherNumber;

  // The person form's own pair, for the navigator.
  WatchedPairs formPair() const { return {{&person.name, &person.number}}; }
  // The names window over this desk's index and form.
  NamesWindowContext namesWindowContext() {
    return {names, personFile, changeCount, currentField, &person.name, &person.number};
  }
};

}  // namespace rw
