#include "store/dataSetLock.h"

namespace rw {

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
                        (a.holder > 0 ? " (process " + std::to_string(a.holder) + ")" : std::string()) +
                        ". Try again when it has finished.";
      break;
    case platform::FileLock::Status::Unavailable:
      result.refusal_ = "The data file set " + s.baseName + " cannot be locked: its lock file " + name +
                        " cannot be created or opened here.";
      break;
  }
  return result;
}

}  // namespace rw
