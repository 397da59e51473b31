// The start of a program that writes the data file set (KINDESK, QUILLPAD):
// the configuration's set name must be a name, and the set's lock must be
// had. A program refused here ends at once with kRefusedStartStatus, which
// no count of changes gives, so that the driver and scripts can tell a
// refusal from a run that changed nothing.
#pragma once
#include <string>

#include "store/dataSetLock.h"
#include "store/settings.h"

namespace rw {

inline constexpr int kRefusedStartStatus = 255;

// A program's count of changes as its exit status: at most 254, so that a
// count never reads as a refusal, nor (wrapped round at 256) as no change.
inline int changesExitStatus(unsigned count) { return count < 254 ? static_cast<int>(count) : 254; }

struct DataSetStart {
  DataSetLock lock;     // held for the run when not refused
  std::string refusal;  // a sentence for the user; empty when the start may go on
  bool refused() const { return !refusal.empty(); }
};

// After loadSettings: refuses a refused set name, else takes the lock.
DataSetStart startOnDataSet(const SettingsLoad& loaded);

}  // namespace rw
