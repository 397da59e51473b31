#include "platform/fileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>

namespace rw::platform {

std::uint64_t fileClockNs() {
  // File times come from the coarse clock, which may lag the fine one by a tick.
  struct timespec now;
  if (::clock_gettime(CLOCK_REALTIME_COARSE, &now) != 0) return 0;
  return static_cast<std::uint64_t>(now.tv_sec) * 1000000000u + static_cast<std::uint64_t>(now.tv_nsec);
}

FileStatus fileStatus(const std::string& path, bool followLinks, SystemError* failure) {
  FileStatus out;
  struct statx st;
  int flags = followLinks ? 0 : AT_SYMLINK_NOFOLLOW;
  if (::statx(AT_FDCWD, path.c_str(), flags, STATX_BASIC_STATS | STATX_BTIME, &st) != 0) {
    passOn(failure, SystemError::fromErrno());
    return out;
  }
  out.exists = true;
  out.regular = S_ISREG(st.stx_mode);
  out.directory = S_ISDIR(st.stx_mode);
  out.symlink = S_ISLNK(st.stx_mode);
  out.characterDevice = S_ISCHR(st.stx_mode);
  out.device = (static_cast<std::uint64_t>(st.stx_dev_major) << 32) | st.stx_dev_minor;
  out.inode = st.stx_ino;
  out.mode = st.stx_mode & 07777;
  out.owner = st.stx_uid;
  out.group = st.stx_gid;
  out.links = st.stx_nlink;
  out.size = st.stx_size;
  out.changeNs = static_cast<std::uint64_t>(st.stx_mtime.tv_sec) * 1000000000u + st.stx_mtime.tv_nsec;
  out.statusNs = static_cast<std::uint64_t>(st.stx_ctime.tv_sec) * 1000000000u + st.stx_ctime.tv_nsec;
  if (st.stx_mask & STATX_BTIME)
    out.birthNs = static_cast<std::uint64_t>(st.stx_btime.tv_sec) * 1000000000u + st.stx_btime.tv_nsec;
  return out;
}

std::string resolvedPath(const std::string& path, SystemError* failure) {
  std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
  if (!real) passOn(failure, SystemError::fromErrno());
  return real ? std::string(real.get()) : std::string();
}

std::string canonicalPath(const std::string& path) {
  // Made absolute first: of a relative name that does not exist the
  // library would give back the relative name, and of one that does an
  // absolute path, so the two would never compare equal.
  std::error_code ec;
  const std::filesystem::path whole = std::filesystem::absolute(path, ec);
  if (ec) return {};
  std::filesystem::path p = std::filesystem::weakly_canonical(whole, ec);
  return ec ? std::string() : p.string();
}

std::string folderOf(const std::string& path) {
  std::size_t cut = path.find_last_of('/');
  if (cut == std::string::npos) return ".";
  if (cut == 0) return "/";
  return path.substr(0, cut);
}

bool takeModeAndOwner(const std::string& path, const FileStatus& like, SystemError* failure) {
  // The owner first: chown clears the set-user and set-group bits, chmod
  // then puts back what the original had.
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    passOn(failure, SystemError::fromErrno());
    return false;
  }
  if (st.st_uid != like.owner || st.st_gid != like.group) {
    if (::chown(path.c_str(), like.owner, like.group) != 0) {
      int rc = ::chown(path.c_str(), static_cast<uid_t>(-1), like.group);  // at least the group
      (void)rc;
    }
  }
  if (::chmod(path.c_str(), like.mode) == 0) return true;
  passOn(failure, SystemError::fromErrno());
  return false;
}

std::vector<std::string> folderEntries(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().filename().string());
  return names;
}

bool removePath(const std::string& path) { return ::unlink(path.c_str()) == 0; }

}  // namespace rw::platform
