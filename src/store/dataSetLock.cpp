#include "store/dataSetLock.h"

#include "platform/dos.h"

namespace rw {
namespace {

using platform::FileLock;

std::string processText(long pid) {
  return pid > 0 ? " (process " + std::to_string(pid) + ")" : std::string();
}

std::string inUse(const Settings& s, long holder) {
  return "The data file set " + s.baseName + " is in use by another program" + processText(holder) +
         ". Try again when it has finished.";
}

std::string folderInUse(long holder) {
  return "Another program" + processText(holder) +
         " is writing data files in this folder, and the temporary files of the two would clash. Try again "
         "when it has finished.";
}

std::string cannotLock(const Settings& s, const std::string& name) {
  return "The data file set " + s.baseName + " cannot be locked: its lock file " + name +
         " cannot be created or opened here.";
}

// A busy folder: the set's own lock file says whether the set is the one in
// use; otherwise another set of the folder is, and TMPFILES.LCK says who.
void refuseBusyFolder(const Settings& s, std::string& refusal, long& holder) {
  if (FileLock::heldElsewhere(dataSetLockName(s), holder)) {
    refusal = inUse(s, holder);
    return;
  }
  // TMPFILES.LCK names the holder only when it is of the set's own folder.
  holder = platform::inSameFolder(dataSetLockName(s), kFolderLockName)
               ? FileLock::notedHolder(kFolderLockName)
               : 0;
  refusal = folderInUse(holder);
}

}  // namespace

std::string dataSetLockName(const Settings& s) { return s.baseName + ".LCK"; }

DataSetLock lockDataSet(const Settings& s) {
  DataSetLock result;
  const std::string name = dataSetLockName(s);

  // The folders first: a refused program then touches no lock file, so the
  // holder's notes in them stay true.
  FileLock::Attempt setFolder = FileLock::acquireFolder(name);
  if (setFolder.status == FileLock::Status::InUse) {
    refuseBusyFolder(s, result.refusal_, result.holder_);
    return result;
  }
  // Unavailable: a folder that is not there (the lock file below says so),
  // or a file system that cannot lock folders, where the files do the work.
  result.setFolder_ = std::move(setFolder.lock);
  if (!platform::inSameFolder(name, kFolderLockName)) {
    FileLock::Attempt here = FileLock::acquireFolder(kFolderLockName);
    if (here.status == FileLock::Status::InUse) {
      result.holder_ = FileLock::notedHolder(kFolderLockName);
      result.refusal_ = folderInUse(result.holder_);
      result.setFolder_.reset();
      return result;
    }
    result.currentFolder_ = std::move(here.lock);
  }

  FileLock::Attempt a = FileLock::acquire(name);
  switch (a.status) {
    case FileLock::Status::Held:
      result.lock_ = std::move(a.lock);
      break;
    case FileLock::Status::InUse:
      result.holder_ = a.holder;
      result.refusal_ = inUse(s, a.holder);
      break;
    case FileLock::Status::Unavailable:
      result.refusal_ = cannotLock(s, name);
      break;
  }
  if (!result.held()) {
    result.currentFolder_.reset();
    result.setFolder_.reset();
    return result;
  }

  // A set named TMPFILES in the current folder: its lock is the folder's.
  auto& d = platform::dos();
  if (d.hostPath(name) == d.hostPath(kFolderLockName)) return result;
  FileLock::Attempt f = FileLock::acquire(kFolderLockName);
  switch (f.status) {
    case FileLock::Status::Held:
      result.folderLock_ = std::move(f.lock);
      return result;
    case FileLock::Status::InUse:
      result.holder_ = f.holder;
      result.refusal_ = folderInUse(f.holder);
      break;
    case FileLock::Status::Unavailable:
      result.refusal_ = std::string("The temporary files of this folder cannot be locked: ") +
                        kFolderLockName + " cannot be created or opened here.";
      break;
  }
  result.lock_.reset();
  result.currentFolder_.reset();
  result.setFolder_.reset();
  return result;
}

bool keepDataSetLocks() { return FileLock::keepAll(); }

}  // namespace rw
