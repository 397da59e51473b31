// What the programs that open the set (KINDESK, QUILLPAD, kinprint,
// kinbook) do, under its lock: a change that a killed run left half done is
// finished, and the user is told in one line what was finished.
#pragma once
#include "store/changeJournal.h"

namespace rw {

// setup is what finishInterruptedSetup found before the settings were
// loaded; it is told first, then the set's own change is finished and told.
void finishChangesAtStart(const FinishedChange& setup);

// The same for a program run from a shell: the lines go to standard output.
// Called with the set's lock held; setup as above.
void finishChangesAtCommandStart(const FinishedChange& setup);

}  // namespace rw
