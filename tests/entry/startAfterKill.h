// KINDESK's start after a killed run, for the kill tests of the entry
// screens: whether the killed run had recorded its change (a whole journal
// of the set), then the start that finishes it.
#pragma once
#include <string>

#include "entry/interruptedChange.h"

namespace rw::test {

inline bool startAfterKill(const std::string& journalName) {
  ChangeJournal journal;
  const bool recorded = readChangeJournal(journalName, journal);
  finishChangesAtStart(FinishedChange{});
  return recorded;
}

}  // namespace rw::test
