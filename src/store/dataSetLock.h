// The lock of a data file set: every program that writes a set holds it for
// its run, so that two programs never write one set at once. It is an
// advisory lock on the folder that holds the set's files, and on <base>.LCK
// there (see platform/fileLock.h for how they work and how child programs
// share them). The folder's lock is the one that holds: deleting or
// replacing the lock files does not undo it. The lock files hold the
// holder's process id, for the message a second program gives, and keep
// out a program that knows only them.
//
// The temporary files (GEN.TMP, NAME.TMP, ...) have fixed names in the
// current folder whatever the set, so the lock also takes the folder's own
// lock file, TMPFILES.LCK, and the current folder itself: two programs
// working in one folder, even on two different sets, would otherwise write
// and rename each other's GEN.TMP.
//
//   DataSetLock lock = lockDataSet(settings());
//   if (!lock.held()) { report lock.refusal() and do not start }
#pragma once
#include <memory>
#include <string>

#include "platform/fileLock.h"
#include "store/settings.h"

namespace rw {

class DataSetLock {
 public:
  bool held() const { return lock_ != nullptr; }
  // Why the lock was not had, in a sentence for the user; empty when held.
  const std::string& refusal() const { return refusal_; }
  // The process that holds the set when another has it, 0 otherwise or when unknown.
  long holder() const { return holder_; }

 private:
  friend DataSetLock lockDataSet(const Settings& s);
  std::unique_ptr<platform::FileLock> setFolder_;
  std::unique_ptr<platform::FileLock> currentFolder_;
  std::unique_ptr<platform::FileLock> lock_;
  std::unique_ptr<platform::FileLock> folderLock_;
  std::string refusal_;
  long holder_ = 0;
};

// The lock file's name: the base name with .LCK.
std::string dataSetLockName(const Settings& s);
// The current folder's lock file, which guards its temporary files.
inline constexpr const char* kFolderLockName = "TMPFILES.LCK";
// Takes the set's lock without waiting.
DataSetLock lockDataSet(const Settings& s);

// Before a write: the lock files of the locks this program holds are still
// where they belong, put back when someone deleted or replaced them. False
// when one is now another program's: write nothing.
bool keepDataSetLocks();

}  // namespace rw
