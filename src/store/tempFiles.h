// Temporary files and the safe replacement of a data file by one.
#pragma once
#include <memory>
#include <string>

#include "platform/dosFile.h"
#include "store/outcome.h"

namespace rw {

// done when the disk can hold a second copy of dataFile; noSpace, or
// spaceUnknown when the free space cannot be read.
Outcome checkDiskSpace(const std::string& dataFile);
// An open text file for writing, or null with outcome saying why (the
// set's lock lost, the space check, or notCreated).
std::unique_ptr<platform::DosFile> createTempFile(const std::string& tempName, const std::string& dataFile,
                                                  Outcome& outcome);
// A work file of this name made anew, without the space check: what is
// there under the name (an earlier run's file, a link) goes first, and the
// new file is created exclusively, so nothing is ever written through it.
// mode is "w" or "wb"; null when it cannot be made.
std::unique_ptr<platform::DosFile> createFreshFile(const std::string& name, const char* mode = "w");
// Makes the closed file tempName the new content of dataFile: done, or
// doneNotFlushed (in place, with the system's reason the folder could not
// be synced). notReplaced leaves the old data file whole; keptIn names
// tempName when the finished text waits there.
Outcome replaceFile(const std::string& tempName, const std::string& dataFile);
// Before a write of dataFile: the set's lock files are put back if they
// were deleted or replaced; lockLost when another program holds one now,
// and nothing may be written.
Outcome lockStillOurs(const std::string& dataFile);

}  // namespace rw
