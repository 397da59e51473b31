// The lock of a data file set: every program that writes a set holds it for
// its run, so that two programs never write one set at once. It is an
// advisory lock on <base>.LCK beside the set's files (see
// platform/fileLock.h for how it works and how child programs share it).
//
// The temporary files (GEN.TMP, NAME.TMP, ...) have fixed names in the
// current folder whatever the set, so the lock also takes the folder's own
// lock file, TMPFILES.LCK: two programs working in one folder, even on two
// different sets, would otherwise write and rename each other's GEN.TMP.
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

}  // namespace rw
