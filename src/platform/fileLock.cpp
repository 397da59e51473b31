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

// A lock file that another program replaces between our open and our lock
// sends us round again; this many times is plenty for any honest race.
constexpr int kLockAttempts = 10;

std::vector<int>& heldDescriptors() {
  static std::vector<int> fds;
  return fds;
}

std::vector<FileLock*>& heldLocks() {
  static std::vector<FileLock*> locks;
  return locks;
}

bool sameFile(int fd, const std::string& path) {
  struct stat a, b;
  return ::fstat(fd, &a) == 0 && ::stat(path.c_str(), &b) == 0 &&
         (S_ISREG(a.st_mode) || S_ISDIR(a.st_mode)) && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the name itself (a link not followed) is the file open at fd.
bool stillNamed(int fd, const std::string& path) {
  struct stat a, b;
  return ::fstat(fd, &a) == 0 && ::lstat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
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

int lockWithoutWaiting(int fd) {
  int rc;
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  return rc;
}

int openLockFile(const std::string& path, int flags) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOFOLLOW, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// The folder part of a host path: "." for a plain name.
std::string folderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Opens and locks the lock file at path; fd is the locked file, or -1 with
// the status why not.
FileLock::Status lockFileAt(const std::string& path, int& fd, long& holder) {
  for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
    fd = openLockFile(path, O_RDWR | O_CREAT);
    if (fd < 0) return FileLock::Status::Unavailable;
    if (lockWithoutWaiting(fd) != 0) {
      const bool busy = errno == EWOULDBLOCK;
      if (busy) holder = readHolder(fd);
      ::close(fd);
      fd = -1;
      return busy ? FileLock::Status::InUse : FileLock::Status::Unavailable;
    }
    // Deleted or replaced between our open and our lock: this lock is on a
    // file nobody will look at, so take the one at the name instead.
    if (stillNamed(fd, path)) return FileLock::Status::Held;
    ::close(fd);
    fd = -1;
  }
  return FileLock::Status::Unavailable;
}

}  // namespace

long currentProcessId() { return static_cast<long>(::getpid()); }

bool inSameFolder(std::string_view a, std::string_view b) {
  const std::string pa = dos().hostPath(a), pb = dos().hostPath(b);
  if (pa.empty() || pb.empty()) return false;
  struct stat sa, sb;
  if (::stat(folderOf(pa).c_str(), &sa) != 0 || ::stat(folderOf(pb).c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

FileLock::Attempt FileLock::acquire(std::string_view dosName) {
  Attempt result;
  const std::string path = dos().hostPath(dosName);
  if (path.empty()) return result;

  if (const int fd = handedOverDescriptor(path); fd >= 0) {
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    result.status = Status::Held;
    result.lock.reset(new FileLock(fd, true, path, false));
    return result;
  }

  int fd = -1;
  result.status = lockFileAt(path, fd, result.holder);
  if (result.status != Status::Held) return result;
  writeHolder(fd);
  result.lock.reset(new FileLock(fd, false, path, false));
  return result;
}

FileLock::Attempt FileLock::acquireFolder(std::string_view dosName) {
  Attempt result;
  const std::string name = dos().hostPath(dosName);
  if (name.empty()) return result;
  const std::string folder = folderOf(name);

  if (const int fd = handedOverDescriptor(folder); fd >= 0) {
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    result.status = Status::Held;
    result.lock.reset(new FileLock(fd, true, folder, true));
    return result;
  }
  const int fd = openLockFile(folder, O_RDONLY | O_DIRECTORY);
  if (fd < 0) return result;
  if (lockWithoutWaiting(fd) != 0) {
    // EWOULDBLOCK: another program has it. Anything else (a file system
    // that cannot lock folders) leaves the lock files alone to do the work.
    result.status = errno == EWOULDBLOCK ? Status::InUse : Status::Unavailable;
    ::close(fd);
    return result;
  }
  result.status = Status::Held;
  result.lock.reset(new FileLock(fd, false, folder, true));
  return result;
}

bool FileLock::heldElsewhere(std::string_view dosName, long& holder) {
  holder = 0;
  const std::string path = dos().hostPath(dosName);
  if (path.empty()) return false;
  const int fd = openLockFile(path, O_RDWR);
  if (fd < 0) return false;
  const bool busy = lockWithoutWaiting(fd) != 0 && errno == EWOULDBLOCK;
  if (busy) holder = readHolder(fd);
  ::close(fd);  // our probe's lock, if it got one, goes with it
  return busy;
}

long FileLock::notedHolder(std::string_view dosName) {
  const std::string path = dos().hostPath(dosName);
  if (path.empty()) return 0;
  const int fd = openLockFile(path, O_RDONLY);
  if (fd < 0) return 0;
  const long pid = readHolder(fd);
  ::close(fd);
  return pid;
}

bool FileLock::keep() {
  if (folder_ || inherited_ || stillNamed(fd_, path_)) return true;
  int fd = -1;
  long holder = 0;
  switch (lockFileAt(path_, fd, holder)) {
    case Status::InUse:
      return false;  // another program has the file at our name now
    case Status::Unavailable:
      // Nothing can be made there (a link or a folder in its place, a full
      // disk): our other locks still hold, so the writes go on.
      return true;
    case Status::Held:
      break;
  }
  writeHolder(fd);
  auto& fds = heldDescriptors();
  std::replace(fds.begin(), fds.end(), fd_, fd);
  ::close(fd_);
  fd_ = fd;
  return true;
}

bool FileLock::keepAll() {
  bool all = true;
  for (FileLock* lock : heldLocks()) all = lock->keep() && all;
  return all;
}

FileLock::FileLock(int fd, bool inherited, std::string path, bool folder)
    : fd_(fd), inherited_(inherited), path_(std::move(path)), folder_(folder) {
  heldDescriptors().push_back(fd);
  heldLocks().push_back(this);
}

FileLock::~FileLock() {
  auto& fds = heldDescriptors();
  fds.erase(std::remove(fds.begin(), fds.end(), fd_), fds.end());
  auto& locks = heldLocks();
  locks.erase(std::remove(locks.begin(), locks.end(), this), locks.end());
  // Closing is enough: the lock goes with the last descriptor of its open
  // file. A handed-over descriptor stays open: the lock is the parent's,
  // and a later acquire in this program (kinport's next job) finds it again.
  if (!inherited_) ::close(fd_);
}

std::vector<int> detail::heldLockDescriptors() { return heldDescriptors(); }

}  // namespace rw::platform
