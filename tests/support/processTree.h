// Processes below a test's program, found through /proc: for the tests
// that signal a program the driver started.
#pragma once
#include <string>

namespace rw::test {

// The parent process id and the name of a process; false when it is gone.
bool processInfo(int pid, int& parent, std::string& name);
// The process named name below ancestor, or 0.
int descendantNamed(int ancestor, const std::string& name);
// The state letter of a process (R, S, T for stopped, ...), or 0 when gone.
char processState(int pid);

}  // namespace rw::test
