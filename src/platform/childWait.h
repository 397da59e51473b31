// Waiting for a child program that shares our terminal and our process
// group, across Ctrl+Z and fg as well as to its end.
#pragma once
#include <sys/types.h>

namespace rw::platform {

// Waits until the child ends and returns its wait status (as waitpid gives
// it), or -1 when it cannot be waited for.
//
// While it runs the terminal is the child's, stopped or not. A stop of the
// whole group (the child's Ctrl+Z) stops us by the default action: a stop
// handler of ours (ncurses' own) would redraw our screen over the child's
// on continuing and take the child's raw terminal modes for the shell's.
// A child stopped alone stops us as well, so that the shell takes the
// terminal back; when we are continued, so is the child. Where stopping is
// ignored (no job control) we only wait.
int waitForChild(pid_t pid);

}  // namespace rw::platform
