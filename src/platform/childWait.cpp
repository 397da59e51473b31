#include "platform/childWait.h"

#include <signal.h>
#include <sys/wait.h>

#include <cerrno>

namespace rw::platform {
namespace {

bool ended(int status) { return WIFEXITED(status) || WIFSIGNALED(status); }

}  // namespace

int waitForChild(pid_t pid) {
  struct sigaction before {};
  sigaction(SIGTSTP, nullptr, &before);
  const bool stoppable = before.sa_handler != SIG_IGN;
  if (stoppable) {
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    sigaction(SIGTSTP, &byDefault, nullptr);
  }
  int status = -1;
  for (;;) {
    int seen = 0;
    if (::waitpid(pid, &seen, WUNTRACED | WCONTINUED) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (ended(seen)) {
      status = seen;
      break;
    }
    if (!WIFSTOPPED(seen)) continue;  // continued
    // When the whole group stopped, we stopped with it before this status
    // reached us, and the fg that continued us continued the child too:
    // then a continue is waiting to be seen, and there is nothing to do.
    int now = 0;
    const pid_t r = ::waitpid(pid, &now, WNOHANG | WUNTRACED | WCONTINUED);
    if (r == pid && ended(now)) {
      status = now;
      break;
    }
    if (r == pid && WIFCONTINUED(now)) continue;
    if (!stoppable) continue;
    ::raise(SIGTSTP);  // returns once we are continued
    ::kill(pid, SIGCONT);
  }
  if (stoppable) sigaction(SIGTSTP, &before, nullptr);
  return status;
}

}  // namespace rw::platform
