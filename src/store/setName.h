// What a data file set's name may be: a name, optionally after a drive
// letter ("FAMILY", "B:FAMILY"). Never a path: a set named "\TMP\X" or
// "..\X" would have the programs create and replace files outside the data
// folder, and a configuration received with a data folder must not do that.
#pragma once
#include <string>
#include <string_view>

namespace rw {

// True for a name with an optional drive letter: not empty, no '\', '/'
// or further ':', not "." or "..", and no ".." anywhere in it.
bool isSetName(std::string_view name);

// The sentence that tells why the configuration's set name is not used.
std::string setNameRefusal(std::string_view name);

}  // namespace rw
