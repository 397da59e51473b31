// Temporary files and the safe replacement of a data file by one.
#pragma once
#include <memory>
#include <string>

#include "platform/dosFile.h"

namespace rw {

// 0 enough space, -1 not enough (the user has been told).
int checkDiskSpace(const std::string& dataFile);
// An open text file for writing, or null.
std::unique_ptr<platform::DosFile> createTempFile(const std::string& tempName, const std::string& dataFile);
// A work file of this name made anew, without the space check: what is
// there under the name (an earlier run's file, a link) goes first, and the
// new file is created exclusively, so nothing is ever written through it.
// mode is "w" or "wb"; null when it cannot be made.
std::unique_ptr<platform::DosFile> createFreshFile(const std::string& name, const char* mode = "w");
// Makes the closed file tempName the new content of dataFile. Returns 1 on
// success; on failure the old data file is whole, the user has been told,
// and 0 comes back.
int replaceFile(const std::string& tempName, const std::string& dataFile);
// Before a write of dataFile: the set's lock files are put back if they
// were deleted or replaced; false (and the user told) when another program
// holds one now, and nothing may be written.
bool lockStillOurs(const std::string& dataFile);
// Tells the user that dataFile could not be written and is as it was (the
// alert of a failed replacement), for a writer whose temporary file failed.
void tellFileNotWritten(const std::string& dataFile);

}  // namespace rw
