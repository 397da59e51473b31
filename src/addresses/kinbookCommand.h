// kinbook's command line: export, import, labels and lists of the address
// book of a data file set.
#pragma once
#include <string_view>

namespace rw::addresses {

// 0 success, 1 failure (told on standard error), 2 a wrong command line.
int kinbookMain(int argc, char** argv);

// The command line as --help and a wrong command give it.
std::string_view kinbookUsage();

}  // namespace rw::addresses
