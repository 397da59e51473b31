// kinport's command line: export, import and check of a data file set.
#pragma once

namespace rw::interchange {

// 0 success; 1 failure, a wrong command line included (told on standard error).
int kinportMain(int argc, char** argv);

}  // namespace rw::interchange
