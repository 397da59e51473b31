// Deleting a person from every file of the data file set.
#pragma once
#include <string>

#include "store/personFile.h"

namespace rw {

// 0 when every present file was processed, -1 when one could not be
// rewritten (the user has been told; the files done so far stay done).
// persons' cache is released once .GEN has been rewritten.
int deletePerson(PersonFile& persons, const std::string& number);

}  // namespace rw
