/*
 * Finishes what a killed run left half done and tells of it, in timed boxes or, for programs run
 * from a shell, on standard output. In both, the setup result is told before the set's own change
 * is touched, and an empty message shows nothing.
 */
#include "screens/interruptedChange.h"

#include <cstdio>

#include "store/settings.h"
#include "telling/outcomeTeller.h"
#include "toolkit/boxes.h"

namespace rw {
namespace {

void tell(const FinishedChange& change) {
  const std::string line = change.message();
  if (!line.empty()) alertBox(line, "", "", "", AlertWait::ThreeSeconds);
}

void print(const FinishedChange& change) {
  if (const std::string line = change.message(); !line.empty()) std::printf("%s\n", line.c_str());
}

}  // namespace

void finishChangesAtStart(const FinishedChange& setup) {
  tell(setup);
  const FinishedChange change = finishInterruptedChange(settings());
  tellOutcome(change.told);
  tell(change);
}

void finishChangesAtCommandStart(const FinishedChange& setup) {
  print(setup);
  const FinishedChange change = finishInterruptedChange(settings());
  tellOutcome(change.told);
  print(change);
}

}  // namespace rw
