// Names between the name index (SURNAME GIVEN NAMES, or SURNAME, GIVEN
// NAMES when the surname has more than one word) and GEDCOM ("Given /Surname/").
#pragma once
#include <string>
#include <string_view>

namespace rw::interchange {

// The surname is the part before a comma when there is one, else the first word.
std::string toGedcomName(std::string_view stored);
// The surname first; after a comma when it holds a blank, so that
// toGedcomName gives it back. A name without slashes is kept as it stands.
std::string fromGedcomName(std::string_view gedcom);

}  // namespace rw::interchange
