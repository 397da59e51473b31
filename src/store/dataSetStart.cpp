#include "store/dataSetStart.h"

#include "store/setName.h"

namespace rw {

DataSetStart startOnDataSet(const SettingsLoad& loaded) {
  DataSetStart start;
  if (loaded.refused()) {
    // Not the default set instead: the user meant another one, and would
    // write into SAMPLE without noticing.
    start.refusal = setNameRefusal(loaded.refusedBaseName);
    return start;
  }
  start.lock = lockDataSet(settings());
  if (!start.lock.held()) start.refusal = start.lock.refusal();
  return start;
}

}  // namespace rw
