/*
 * Runs a backup or a restore from the checks to the message for the user. Both take the set's lock
 * before the set's files are read or written and keep it until they return. Each early return
 * leaves ok unset and the reason in message; ok is set only after the store has reported success.
 * An empty progress callback is allowed.
 */
#include "interchange/setBackupJobs.h"

#include "interchange/setJobStart.h"
#include "platform/dosFile.h"
#include "store/setBackup.h"
#include "telling/outcomeTeller.h"

namespace rw::interchange {
namespace {

// Only an earlier archive (a zip's first bytes) may be replaced by a backup.
bool beginsAsZip(const std::string& dosName) {
  auto f = platform::DosFile::open(dosName, "rb");
  if (!f) return false;
  std::string start(4, '\0');
  // Cut to what was read, so a file shorter than four bytes matches neither signature. The second
  // one is that of a zip archive with no entries.
  start.resize(f->read(start.data(), start.size()));
  return start == std::string("PK\x03\x04", 4) || start == std::string("PK\x05\x06", 4);
}

std::string joined(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : " ") + n;
  return out;
}

}  // namespace

JobResult backupDataSet(const std::string& base, const std::string& zipName, const Progress& progress) {
  JobResult result;
  const DataSetNames files = dataSetNames(base);
  const std::string target = zipName.empty() ? defaultBackupName(base, platform::today()) : zipName;
  // Checked before the lock is taken, so a refused target leaves the set alone, without even
  // finishing a change left half done.
  if (result.message = outputRefusal(files, target, {"backup", "it is no zip archive", beginsAsZip});
      !result.message.empty())
    return result;
  // Read under the set's lock, so that no KINDESK writes the set meanwhile.
  const SetLockAtStart lock = lockSetAtStart(base);
  if (!lock.held) {
    result.message = lock.refusal;
    return result;
  }
  if (progress) progress("Backing up", 0, 1);
  std::vector<std::string> stored;
  result.outcome = writeSetBackup(files, target, platform::today(), stored, result.message);
  // Told before the test, so that the outcome of a failed write reaches the user too.
  tellOutcome(result.outcome);
  if (!result.outcome) {
    // lock.finished goes first, on failure as well: it reports a change already completed on the
    // set, whatever became of the backup.
    result.message = lock.finished + result.message + "; no backup was written";
    return result;
  }
  if (progress) progress("Done", 1, 1);
  result.ok = true;
  result.message =
      lock.finished + target + ": " + std::to_string(stored.size()) + " files: " + joined(stored);
  return result;
}

JobResult restoreDataSet(const std::string& zipName, const std::string& newBase, const Progress& progress) {
  JobResult result;
  if (progress) progress("Checking the archive", 0, 2);
  SetBackup backup;
  // The archive is read before any lock is taken, because the name of the set to lock may come
  // from it.
  if (!readSetBackup(zipName, backup, result.message)) {
    result.message += "; nothing was restored";
    return result;
  }
  std::string base = backup.base;
  // plainBaseName replaces base with the upper-case name, so "smith" restores as SMITH; with no
  // new name the archive's own stays.
  if (!newBase.empty() && !plainBaseName(newBase, base)) {
    result.message = "the new set's name must be 1 to 8 letters, digits, _ or - (no folder): " + newBase;
    return result;
  }
  // Held while the set is put in place, so that no program opens it half made.
  const SetLockAtStart lock = lockSetAtStart(base);
  if (!lock.held) {
    result.message = lock.refusal;
    return result;
  }
  if (progress) progress("Restoring", 1, 2);
  RestoredSet restored;
  result.outcome = restoreSetBackup(backup, dataSetNames(base), restored, result.message);
  tellOutcome(result.outcome);
  if (!result.outcome) {
    result.message = lock.finished + result.message;
    return result;
  }
  if (progress) progress("Done", 2, 2);
  result.ok = true;
  result.message = lock.finished + base + " from " + zipName + ": " + joined(restored.files);
  if (restored.configWritten)
    result.message += "; and " + std::string(kBackupConfigName) + ", naming " + base;
  return result;
}

}  // namespace rw::interchange
