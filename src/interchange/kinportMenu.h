// kinport in the terminal: a menu of its three jobs in the package's look.
#pragma once

namespace rw::interchange {

// Runs until Esc or F10 on the menu; settings() must be loaded. Returns 0.
int runKinportMenu();

}  // namespace rw::interchange
