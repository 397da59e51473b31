// Runs a program and writes its exit status to a file before passing it on,
// for end-to-end tests: tmux now and then reports a dead pane without the
// status of the program that ran in it.
//   exitStatusRecorder <status file> <program> [arguments...]
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>

extern char** environ;

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: exitStatusRecorder <status file> <program> [arguments...]\n", stderr);
    return 125;
  }
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[2], nullptr, nullptr, argv + 2, environ) != 0) return 127;
  int st = 0;
  while (waitpid(pid, &st, 0) < 0 && errno == EINTR) {
  }
  const int status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + (WIFSIGNALED(st) ? WTERMSIG(st) : 0);
  if (std::FILE* f = std::fopen(argv[1], "w")) {
    std::fprintf(f, "%d\n", status);
    std::fclose(f);
  }
  return status;
}
