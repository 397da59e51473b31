#include "platform/fileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

namespace rw::platform {

FileStatus fileStatus(const std::string& path, bool followLinks) {
  FileStatus out;
  struct stat st;
  int rc = followLinks ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st);
  if (rc != 0) return out;
  out.exists = true;
  out.regular = S_ISREG(st.st_mode);
  out.directory = S_ISDIR(st.st_mode);
  out.symlink = S_ISLNK(st.st_mode);
  out.device = static_cast<std::uint64_t>(st.st_dev);
  out.inode = static_cast<std::uint64_t>(st.st_ino);
  out.mode = static_cast<std::uint32_t>(st.st_mode & 07777);
  out.owner = static_cast<std::uint32_t>(st.st_uid);
  out.group = static_cast<std::uint32_t>(st.st_gid);
  out.links = static_cast<std::uint64_t>(st.st_nlink);
  return out;
}

std::string resolvedPath(const std::string& path) {
  std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
  return real ? std::string(real.get()) : std::string();
}

std::string folderOf(const std::string& path) {
  std::size_t cut = path.find_last_of('/');
  if (cut == std::string::npos) return ".";
  if (cut == 0) return "/";
  return path.substr(0, cut);
}

bool takeModeAndOwner(const std::string& path, const FileStatus& like) {
  // The owner first: chown clears the set-user and set-group bits, chmod
  // then puts back what the original had.
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return false;
  if (st.st_uid != like.owner || st.st_gid != like.group) {
    if (::chown(path.c_str(), like.owner, like.group) != 0) {
      int rc = ::chown(path.c_str(), static_cast<uid_t>(-1), like.group);  // at least the group
      (void)rc;
    }
  }
  return ::chmod(path.c_str(), like.mode) == 0;
}

bool syncPath(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  // Some file systems cannot sync a folder; that is no failure of ours.
  if (!ok && (errno == EINVAL || errno == EROFS)) ok = true;
  ::close(fd);
  return ok;
}

bool removePath(const std::string& path) { return ::unlink(path.c_str()) == 0; }

}  // namespace rw::platform
