// F2 at a GEDCOM file name: the .GED files of the folder the typed name
// points into, in a window to choose from.
#pragma once
#include <optional>
#include <string>

namespace rw::interchange {

// The folder part of typed (up to its last '/', '\' or drive colon; none
// is the current folder). Returns the folder part followed by the chosen
// file's name, or nothing when the user left with Esc or the folder holds
// no .GED file (which has been told).
std::optional<std::string> chooseGedcomFile(const std::string& typed);

}  // namespace rw::interchange
