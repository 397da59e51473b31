// The last step of KEYRANK: the sorted copy takes the input's place.
#pragma once
#include <string>

#include "sort/workFiles.h"

namespace rw::sort {

// Makes the closed, synced file sortedName the input's content, in one
// rename where the two share a file system, else through a copy beside the
// input (made by work, so a kill leaves nothing of its own behind). The
// result keeps the input's mode and, where the system allows, its owner; a
// symbolic link stays a link and its target is what gets sorted; the folder
// is flushed so that a power cut cannot bring the old content back. A file
// with several names (hard links): this name gets the sorted lines, the
// other names keep the old ones, and the report says so; nothing is lost.
// Returns false when the input could not be replaced (it is unchanged and
// sortedName is left for the caller to remove) or its folder could not be
// flushed; the report says which.
bool replaceInput(const std::string& sortedName, const std::string& inputName, WorkFiles& work,
                  const WorkFiles::Report& report);

}  // namespace rw::sort
