// Tries a lock file as a program of ours would, for the lock tests:
//   lockProbe <lock file>
// Exit status: 10 held (handed over by the parent), 11 held (its own),
// 20 in use (the holder's process id on standard output), 30 unavailable.
#include <cstdio>

#include "platform/fileLock.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  auto attempt = rw::platform::FileLock::acquire(argv[1]);
  switch (attempt.status) {
    case rw::platform::FileLock::Status::Held:
      return attempt.lock->inherited() ? 10 : 11;
    case rw::platform::FileLock::Status::InUse:
      std::printf("%ld\n", attempt.holder);
      return 20;
    default:
      return 30;
  }
}
