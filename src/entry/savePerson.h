// Writing the person on the form to the data file set.
#pragma once

#include "entry/desk.h"

namespace rw {

// Writes the current person's record (its line last in the .GEN file) and
// keeps the name index's birth date equal to the form's; then empties the
// current pair so the form shows a blank person. Returns 1 when all was
// written, 0 when the form has no number (nothing is done), -1 when not all
// was: the user has been told which part, and the person stays on the form.
// A record is only written under a number of 1 to 9999 the name index knows,
// and a .GEN that cannot be read is not written to for a person on file.
int savePerson(Desk& desk);

}  // namespace rw
