// kinport's backup and restore of a whole data file set (setBackup.h), as
// the command line and the menu run them.
#pragma once
#include <string>

#include "interchange/gedcomFile.h"

namespace rw::interchange {

// The set base into the zip archive zipName, or the dated default
// (defaultBackupName) when it is empty, read under the set's lock.
JobResult backupDataSet(const std::string& base, const std::string& zipName, const Progress& progress = {});
// The backup zipName as the set newBase, or under its own name when
// newBase is empty: checked whole first, then in place whole or not at all.
JobResult restoreDataSet(const std::string& zipName, const std::string& newBase,
                         const Progress& progress = {});

}  // namespace rw::interchange
