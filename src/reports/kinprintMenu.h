// kinprint in the terminal: the menu of reports and each report's options panel.
#pragma once
#include "store/changeJournal.h"

namespace rw::reports {

// Runs until Esc or F10 on the menu; settings() must be loaded. Returns 0,
// or 1 when the data file set cannot be read or is in use (told on the screen).
// Under the set's lock it first finishes what a killed run left half done,
// and tells that and setup (the setup's change found before the settings
// were loaded).
int runKinprintMenu(const FinishedChange& setup = {});

}  // namespace rw::reports
