/*
 * Uses flock on an open descriptor to decide who owns a marker file, and reads and writes the
 * content through that same descriptor. acquire hands out an object only once the locked file is
 * also the one that the path names. From then on the descriptor carries the lock, so closing it,
 * in the destructor or in removeAndUnlock, is what gives the lock up.
 */
#include "platform/markerFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace rw::platform {
namespace {

bool writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = ENOSPC;  // nothing taken: the disk has no room
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

MarkerFile::Outcome MarkerFile::acquire(const std::string& hostPath, std::unique_ptr<MarkerFile>& out,
                                        SystemError* failure) {
  out.reset();
  // A holder may delete the file between our open and our lock; then the
  // lock is on a name nobody sees, and we start again.
  for (int attempt = 0; attempt < 100; ++attempt) {
    bool created = true;
    // O_EXCL makes the open fail when the name exists, which is how created_ learns who made the
    // file.
    int fd = ::open(hostPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) {
      created = false;
      fd = ::open(hostPath.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
      // The file went away between the two opens, so the next round may create it.
      if (fd < 0 && errno == ENOENT) continue;
    }
    if (fd < 0) {
      passOn(failure, SystemError::fromErrno());
      return Outcome::Failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      // Taken before close, which may change errno.
      const SystemError e = SystemError::fromErrno();
      ::close(fd);
      if (e.code() == EWOULDBLOCK) return Outcome::Busy;
      passOn(failure, e);
      return Outcome::Failed;
    }
    struct stat held, named;
    // Same device and inode: the path still leads to the file we locked, not to a later one of
    // that name.
    if (::fstat(fd, &held) == 0 && ::lstat(hostPath.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
        held.st_ino == named.st_ino) {
      out.reset(new MarkerFile(fd, hostPath, created));
      return Outcome::Locked;
    }
    ::close(fd);
  }
  passOn(failure, SystemError(EAGAIN));
  return Outcome::Failed;
}

std::string MarkerFile::peek(const std::string& hostPath) {
  int fd = ::open(hostPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return {};
  char block[4096];
  ssize_t n = ::read(fd, block, sizeof block);
  ::close(fd);
  return n > 0 ? std::string(block, static_cast<std::size_t>(n)) : std::string();
}

MarkerFile::~MarkerFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::string MarkerFile::content() {
  std::string text;
  char block[4096];
  off_t at = 0;
  for (;;) {
    // pread takes its own position, so reading leaves the descriptor's write offset alone.
    ssize_t n = ::pread(fd_, block, sizeof block, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(block, static_cast<std::size_t>(n));
    at += n;
  }
  return text;
}

bool MarkerFile::rewrite(std::string_view text) {
  // Truncating does not move the offset; without the seek, new text after an old offset of 50
  // would follow 50 zero bytes.
  if (::ftruncate(fd_, 0) == 0 && ::lseek(fd_, 0, SEEK_SET) == 0 && writeAll(fd_, text.data(), text.size()))
    return true;
  lastError_ = SystemError::fromErrno();
  return false;
}

bool MarkerFile::append(std::string_view text) {
  if (::lseek(fd_, 0, SEEK_END) >= 0 && writeAll(fd_, text.data(), text.size())) return true;
  lastError_ = SystemError::fromErrno();
  return false;
}

void MarkerFile::removeAndUnlock() {
  if (fd_ < 0) return;
  ::unlink(path_.c_str());
  ::close(fd_);
  // Makes a second call and the destructor do nothing, so a reused descriptor number is not closed
  // by mistake.
  fd_ = -1;
}

}  // namespace rw::platform
