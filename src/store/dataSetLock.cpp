/*
 * Takes two locks in a fixed order, first the set's own and then the current folder's, and hands
 * back both or neither. When one cannot be had, the result carries a sentence for the user and, if
 * another program has it, that program's process number. The locks belong to the returned object,
 * so a caller must keep it for as long as it writes.
 */
#include "store/dataSetLock.h"

#include "platform/dos.h"

namespace rw {
namespace {

std::string processText(long pid) {
  return pid > 0 ? " (process " + std::to_string(pid) + ")" : std::string();
}

}  // namespace

std::string dataSetLockName(const Settings& s) { return s.baseName + ".LCK"; }

DataSetLock lockDataSet(const Settings& s) {
  DataSetLock result;
  const std::string name = dataSetLockName(s);
  platform::FileLock::Attempt a = platform::FileLock::acquire(name);
  switch (a.status) {
    case platform::FileLock::Status::Held:
      result.lock_ = std::move(a.lock);
      break;
    case platform::FileLock::Status::InUse:
      result.holder_ = a.holder;
      result.refusal_ = "The data file set " + s.baseName + " is in use by another program" +
                        processText(a.holder) + ". Try again when it has finished.";
      break;
    case platform::FileLock::Status::Unavailable:
      result.refusal_ = "The data file set " + s.baseName + " cannot be locked: its lock file " + name +
                        " cannot be created or opened here.";
      break;
  }
  if (!result.held()) return result;

  // A set named TMPFILES in the current folder: its lock is the folder's.
  auto& d = platform::dos();
  // Paths are compared because two spellings can mean one file. The folder lock then stays empty,
  // though the result is held.
  if (d.hostPath(name) == d.hostPath(kFolderLockName)) return result;
  platform::FileLock::Attempt f = platform::FileLock::acquire(kFolderLockName);
  switch (f.status) {
    case platform::FileLock::Status::Held:
      result.folderLock_ = std::move(f.lock);
      return result;
    case platform::FileLock::Status::InUse:
      result.holder_ = f.holder;
      result.refusal_ = "Another program" + processText(f.holder) +
                        " is writing data files in this folder, and the temporary files of the two would "
                        "clash. Try again when it has finished.";
      break;
    case platform::FileLock::Status::Unavailable:
      result.refusal_ = std::string("The temporary files of this folder cannot be locked: ") +
                        kFolderLockName + " cannot be created or opened here.";
      break;
  }
  // held() looks at this lock alone, so keeping it would report success beside a refusal and block
  // other programs from the set.
  result.lock_.reset();
  return result;
}

}  // namespace rw
