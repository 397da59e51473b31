// Names between the name index (SURNAME GIVEN NAMES, or SURNAME, GIVEN
// NAMES when the surname has more than one word) and GEDCOM ("Given /Surname/").
#pragma once
#include <string>
#include <string_view>

namespace rw::interchange {

// The surname is the part before a comma when there is one, else the first word.
std::string toGedcomName(std::string_view stored);
// The surname first; a comma after it when it holds a blank or the given
// names hold a comma, so that toGedcomName gives it back. No surname (none
// between the slashes, or no slashes at all) is a leading comma: ", ESTHER".
// A suffix after the surname follows the given names.
std::string fromGedcomName(std::string_view gedcom);
// A GEDCOM name with its blanks as toGedcomName writes them, to tell whether
// the stored form gives the name back.
std::string gedcomNameShape(std::string_view gedcom);

}  // namespace rw::interchange
