// What KINDESK and QUILLPAD do when they open the set, under its lock: a
// change that a killed run left half done is finished, and the user is told
// in one line what was finished.
#pragma once
#include "store/changeJournal.h"

namespace rw {

// setup is what finishInterruptedSetup found before the settings were
// loaded; it is told first, then the set's own change is finished and told.
void finishChangesAtStart(const FinishedChange& setup);

}  // namespace rw
