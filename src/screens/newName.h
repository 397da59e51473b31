// A name the user typed, added to the name index as a new person: the one
// way the screens do it, so that each telling and counting is the same.
#pragma once
#include <cstdint>
#include <string>

#include "store/nameIndex.h"

namespace rw {

// NameIndex::appendName, its failure told to the user, and changeCount
// (when given) raised once for a name that went into the index.
Outcome addNewName(NameIndex& names, const std::string& name, std::string& number,
                   const std::string& birthDate, const std::string& group, std::uint16_t* changeCount);

}  // namespace rw
