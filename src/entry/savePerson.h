// Writing the person on the form to the data file set.
#pragma once

#include "entry/desk.h"

namespace rw {

enum class SaveResult {
  saved,     // all was written; the form shows a blank person
  noNumber,  // the form has no number: nothing is done
  notSaved,  // not all was written: the user has been told which part, and the person stays on the form
};

// Writes the current person's record (its line last in the .GEN file) and
// keeps the name index's birth date equal to the form's; then empties the
// current pair so the form shows a blank person. A record is only written
// under a number of 1 to 9999 the name index knows, and a .GEN that cannot
// be read is not written to for a person on file.
SaveResult savePerson(Desk& desk);

}  // namespace rw
