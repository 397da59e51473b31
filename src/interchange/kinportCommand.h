// kinport's command line: export, import, check, backup and restore of a data file set.
#pragma once
#include <string_view>

namespace rw::interchange {

// 0 success; 1 failure, a wrong command line included (told on standard error).
int kinportMain(int argc, char** argv);
// The commands, one usage line each, for --help.
std::string_view kinportUsage();

}  // namespace rw::interchange
