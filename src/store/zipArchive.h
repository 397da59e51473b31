// A zip archive in memory, for a backup that PKUNZIP on DOS and any unzip
// today can open: members at the top (no folders), deflated, stamped with
// a DOS date, and zip64 only where libzip needs it (never for a set's sizes).
#pragma once
#include <string>
#include <vector>

#include "platform/calendar.h"

namespace rw {

struct ArchiveMember {
  std::string name;   // as stored: the caller chooses DOS names
  std::string bytes;  // the file's bytes as they are on disk
};

// The archive's bytes; false (error set) when libzip refused.
bool makeZipArchive(const std::vector<ArchiveMember>& members, platform::CalendarDate day,
                    std::string& archive, std::string& error);

// Every member read whole, its checksum tested; false (error set, members
// empty) when the bytes are no zip archive, or any member cannot be read
// whole and sound, or one is a folder.
bool readZipArchive(const std::string& archive, std::vector<ArchiveMember>& members, std::string& error);

}  // namespace rw
