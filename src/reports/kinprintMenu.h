// kinprint in the terminal: the menu of reports and each report's options panel.
#pragma once

namespace rw::reports {

// Runs until Esc or F10 on the menu; settings() must be loaded. Returns 0,
// or 1 when the data file set cannot be read or is in use (told on the screen).
int runKinprintMenu();

}  // namespace rw::reports
