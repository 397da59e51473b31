// A data file set's backup: its data files, <base>.DAT, <base>.BBL and the
// configuration KINCFG.DAT, in one zip archive (zipArchive.h) under their
// plain DOS names; and a restore that puts such a set in place whole or
// not at all, never over a set that is here.
#pragma once
#include <string>
#include <vector>

#include "platform/calendar.h"
#include "store/dataSet.h"
#include "store/zipArchive.h"

namespace rw {

// The configuration's name inside a backup.
inline constexpr const char* kBackupConfigName = "KINCFG.DAT";

// The default archive: the base name's first two letters and the day as
// YYMMDD, an 8.3 name that sorts by date ("SA270103.ZIP" for SAMPLE on 3 January 2027).
std::string defaultBackupName(const std::string& base, platform::CalendarDate day);

// The set's files as they are, into zipName (written whole through a
// temporary file); stored lists the members. Unless ok, error says why
// (noFile: a file of the set, or the whole set, could not be read). The
// caller holds the set's lock.
Outcome writeSetBackup(const DataSetNames& files, const std::string& zipName, platform::CalendarDate day,
                       std::vector<std::string>& stored, std::string& error);

// What a backup holds, read whole and checked: one set's files (a name
// index and a person file at least) and perhaps the configuration.
struct SetBackup {
  std::string base;  // the set's base name in the archive
  std::vector<ArchiveMember> setFiles;
  std::string config;  // KINCFG.DAT's bytes; empty when it holds none
  bool hasConfig = false;
};
bool readSetBackup(const std::string& zipName, SetBackup& backup, std::string& error);

// What a restore did beside the set.
struct RestoredSet {
  std::vector<std::string> files;  // the set's files now in place
  bool configWritten = false;      // there was no KINCFG.DAT, so the backup's came in
};
// Puts backup's set in place as the set target (its files renamed to
// target's base) under the set's journal. notCreated (error set, nothing
// written) when any file of target is here. The configuration is written
// only where there is none, naming target's set (its outcome kept among
// those the user hears of). The caller holds target's lock.
Outcome restoreSetBackup(const SetBackup& backup, const DataSetNames& target, RestoredSet& restored,
                         std::string& error);

}  // namespace rw
