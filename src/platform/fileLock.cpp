#include "platform/fileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/dos.h"

namespace rw::platform {
namespace {

std::vector<int>& heldDescriptors() {
  static std::vector<int> fds;
  return fds;
}

bool sameFile(int fd, const std::string& path) {
  struct stat a, b;
  return ::fstat(fd, &a) == 0 && ::stat(path.c_str(), &b) == 0 && S_ISREG(a.st_mode) &&
         a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A descriptor the parent program handed over for this lock file, or -1.
int handedOverDescriptor(const std::string& path) {
  const char* value = std::getenv(detail::kLockVariable);
  if (!value) return -1;
  std::string list = value;
  std::size_t from = 0;
  while (from <= list.size()) {
    std::size_t comma = list.find(',', from);
    if (comma == std::string::npos) comma = list.size();
    const std::string item = list.substr(from, comma - from);
    from = comma + 1;
    if (item.empty() || item.find_first_not_of("0123456789") != std::string::npos || item.size() > 6)
      continue;
    const int fd = std::atoi(item.c_str());
    if (fd < 3 || ::fcntl(fd, F_GETFD) < 0) continue;
    // Ours to share only when it is this very file and its lock is the one
    // that fd's open file already holds (flock on it then succeeds at once).
    if (sameFile(fd, path) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) return fd;
  }
  return -1;
}

long readHolder(int fd) {
  char text[24] = {};
  const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
  if (n <= 0) return 0;
  long pid = 0;
  for (ssize_t i = 0; i < n && text[i] >= '0' && text[i] <= '9'; ++i) pid = pid * 10 + (text[i] - '0');
  return pid;
}

void writeHolder(int fd) {
  const std::string text = std::to_string(currentProcessId()) + "\r\n";
  if (::ftruncate(fd, 0) != 0) return;
  const ssize_t w = ::pwrite(fd, text.data(), text.size(), 0);
  (void)w;  // the lock holds without the note; only the message would lack the id
}

}  // namespace

long currentProcessId() { return static_cast<long>(::getpid()); }

FileLock::Attempt FileLock::acquire(std::string_view dosName) {
  Attempt result;
  const std::string path = dos().hostPath(dosName);
  if (path.empty()) return result;

  if (const int fd = handedOverDescriptor(path); fd >= 0) {
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    result.status = Status::Held;
    result.lock.reset(new FileLock(fd, true));
    return result;
  }

  int fd;
  do {
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return result;
  int rc;
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    result.status = errno == EWOULDBLOCK ? Status::InUse : Status::Unavailable;
    if (result.status == Status::InUse) result.holder = readHolder(fd);
    ::close(fd);
    return result;
  }
  writeHolder(fd);
  result.status = Status::Held;
  result.lock.reset(new FileLock(fd, false));
  return result;
}

FileLock::FileLock(int fd, bool inherited) : fd_(fd), inherited_(inherited) {
  heldDescriptors().push_back(fd);
}

FileLock::~FileLock() {
  auto& fds = heldDescriptors();
  fds.erase(std::remove(fds.begin(), fds.end(), fd_), fds.end());
  // Closing is enough: the lock goes with the last descriptor of its open
  // file. A handed-over descriptor stays open: the lock is the parent's,
  // and a later acquire in this program (kinport's next job) finds it again.
  if (!inherited_) ::close(fd_);
}

std::vector<int> detail::heldLockDescriptors() { return heldDescriptors(); }

}  // namespace rw::platform
