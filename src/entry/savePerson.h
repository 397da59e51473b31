// Writing the person on the form to the data file set.
#pragma once

#include "entry/desk.h"

namespace rw {

// Writes the current person's record (its line last in the .GEN file) and
// keeps the name index's birth date equal to the form's; then empties the
// current pair so the form shows a blank person. Returns 1 when the record
// was written, 0 when the form has no number (nothing is done), -1 when the
// record could not be written: the user has been told, the .GEN file is as
// it was and the person stays on the form.
int savePerson(Desk& desk);

}  // namespace rw
