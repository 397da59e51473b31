/*
 * Finishes the set's interrupted change after telling the setup's, and shows no box for a change
 * whose message is empty.
 */
#include "entry/interruptedChange.h"

#include "store/settings.h"
#include "toolkit/boxes.h"

namespace rw {
namespace {

void tell(const FinishedChange& change) {
  const std::string line = change.message();
  if (!line.empty()) alertBox(line, "", "", "", AlertWait::ThreeSeconds);
}

}  // namespace

void finishChangesAtStart(const FinishedChange& setup) {
  tell(setup);
  tell(finishInterruptedChange(settings()));
}

}  // namespace rw
