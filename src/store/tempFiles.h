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
// The same without the space check, for a writer that made it already;
// mode is "w" or "wb".
std::unique_ptr<platform::DosFile> openFreshTempFile(const std::string& tempName, const char* mode);
// Makes the closed file tempName the new content of dataFile. Returns 1 on
// success; on failure the old data file is whole, the user has been told,
// and 0 comes back.
int replaceFile(const std::string& tempName, const std::string& dataFile);
// Tells the user that dataFile could not be written and is as it was (the
// alert of a failed replacement), for a writer whose temporary file failed.
void tellFileNotWritten(const std::string& dataFile);

}  // namespace rw
