// kinbook in the terminal: the list of the address book and its keys.
#pragma once

namespace rw::addresses {

// Runs until Esc; settings() must be loaded and the set's lock held.
// Returns the number of changes written.
int runKinbookScreen();

}  // namespace rw::addresses
