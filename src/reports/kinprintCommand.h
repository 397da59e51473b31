// kinprint's command line: one report of a data file set, to the setup's
// printout destination or to a file of plain text.
#pragma once
#include <string_view>

namespace rw::reports {

// 0 printed; 1 failure (unknown person, no set, not printed); 2 a wrong
// command line. Messages on standard error.
int kinprintMain(int argc, char** argv);

// The command line as --help and a wrong command give it.
std::string_view kinprintUsage();

}  // namespace rw::reports
