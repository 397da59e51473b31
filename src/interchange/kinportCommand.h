// kinport's command line: export, import and check of a data file set.
#pragma once

namespace rw::interchange {

// 0 success, 1 failure (told on standard error), 2 a wrong command line.
int kinportMain(int argc, char** argv);

}  // namespace rw::interchange
