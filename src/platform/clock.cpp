#include "platform/clock.h"

#include <cerrno>
#include <ctime>

#include "platform/console.h"

namespace rw::platform {

void Clock::sleepMilliseconds(int ms) {
  // Whatever is on the screen should be seen during the pause.
  if (TerminalSession::active()) TerminalSession::refresh();
  if (ms <= 0) return;
  timespec left{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

namespace {
Clock realClock;
Clock* current = nullptr;
}  // namespace

Clock& clock() { return current ? *current : realClock; }
void installClock(Clock* c) { current = c; }

}  // namespace rw::platform
