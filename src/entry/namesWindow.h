// The names window over the name index, and deleting a person.
#pragma once
#include <cstdint>
#include <string>

#include "entry/desk.h"

namespace rw {

// Returns the selected person number, or 0 after Esc or an empty row.
std::uint16_t namesWindow(Desk& desk, const std::string& startText);

// 0 when every present file was processed, -1 when a temporary file could
// not be created.
int deletePerson(Desk& desk, const std::string& number);

}  // namespace rw
