// The DOS file services on the host: free space, rename over a target with
// the folder synced after it, file and folder syncs, removal, find first /
// find next.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>

#include "platform/dos.h"
#include "platform/dosInternal.h"

namespace rw::platform {
namespace {

// toupper is undefined for negative values, which a byte above 0x7F gives where char is signed;
// hence the cast to unsigned char.
char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// DOS wildcards on one name part: '*' any run, '?' any one character.
bool wildMatch(std::string_view pat, std::string_view name) {
  // star is the position of the last '*' met, and mark is how far into the name its run reaches.
  // Only that last star is ever retried.
  std::size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
  while (n < name.size()) {
    if (p < pat.size() && (pat[p] == '?' || upper(pat[p]) == upper(name[n]))) {
      ++p;
      ++n;
    } else if (p < pat.size() && pat[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string_view::npos) {
      // The last star takes one more character and the pattern after it is tried again. With "A*C"
      // against "ABBC", each B fails against C, mark goes 1, 2, 3, and at 3 the C matches.
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pat.size() && pat[p] == '*') ++p;
  // Pattern left over here may only be stars, which match nothing; a '?' still needs a character,
  // so "AB?" does not match "AB".
  return p == pat.size();
}

// Cuts at the last dot: "A.B.C" gives "A.B" and "C". Without a dot the extension is empty, so
// "NAME" and "NAME." split alike. Both results are views into s.
void splitExtension(std::string_view s, std::string_view& base, std::string_view& ext) {
  auto dot = s.rfind('.');
  if (dot == std::string_view::npos) {
    base = s;
    ext = {};
  } else {
    base = s.substr(0, dot);
    ext = s.substr(dot + 1);
  }
}

// Name and extension are matched separately, as DOS does, so "*.NAM" needs
// the extension NAM and "*.*" takes every file; a lone "*" also takes all.
bool dosPatternMatch(std::string_view pattern, std::string_view name) {
  // Split as usual, "*" would get an empty extension and match only names without one.
  if (pattern == "*" || pattern == "*.*") return true;
  std::string_view pb, pe, nb, ne;
  splitExtension(pattern, pb, pe);
  splitExtension(name, nb, ne);
  return wildMatch(pb, nb) && wildMatch(pe, ne);
}

}  // namespace

using detail::isRegularFile;
using detail::joinPath;
using detail::pathExists;

DiskFree Dos::freeSpace(char drive) {
  DiskFree out;
  auto dir = driveDirectory(drive == 0 ? drive_ : drive);
  struct statvfs vs;
  // A drive that cannot be resolved and a failed statvfs look the same to the caller:
  // sectorsPerCluster is 0xFFFF.
  if (!dir || ::statvfs(dir->c_str(), &vs) != 0) {
    out.sectorsPerCluster = 0xFFFF;
    return out;
  }
  // f_frsize is the unit in which the block counts below are given. A unit of 4096 becomes 8
  // sectors of 512; a unit that is no multiple of 512 becomes one sector of its own size. Either
  // way the product of the two fields is the unit.
  std::uint64_t unit = vs.f_frsize ? vs.f_frsize : vs.f_bsize;
  if (unit >= 512 && unit % 512 == 0) {
    out.bytesPerSector = 512;
    out.sectorsPerCluster = unit / 512;
  } else {
    out.bytesPerSector = unit;
    out.sectorsPerCluster = 1;
  }
  // f_bavail leaves out the blocks reserved for the superuser, so it can be less than the free
  // total.
  out.availableClusters = vs.f_bavail;
  out.totalClusters = vs.f_blocks;
  return out;
}

RenameResult Dos::renameOver(std::string_view from, std::string_view to) {
  std::string src = hostPath(from), dst = hostPath(to);
  if (src.empty() || dst.empty()) {
    lastError_ = SystemError(ENOENT);
    return RenameResult::Refused;
  }
  if (::rename(src.c_str(), dst.c_str()) != 0) {
    lastError_ = SystemError::fromErrno();
    return lastError_.code() == EXDEV ? RenameResult::OtherFileSystem : RenameResult::Refused;
  }
  // The target is already replaced at this point, so a failed sync needs a result of its own: the
  // caller must not take it for a rename that did not happen.
  if (!syncFolder(to)) return RenameResult::DoneNotSynced;  // syncFolder's reason stays
  lastError_ = SystemError();
  return RenameResult::Done;
}

// Takes the name of a file and syncs the folder that holds it, because the directory entry a
// rename changes is not covered by an fsync of the file.
bool Dos::syncFolder(std::string_view name) {
  lastError_ = SystemError();
  const std::string path = hostPath(name);
  if (path.empty()) {
    lastError_ = SystemError(ENOENT);
    return false;
  }
  const std::size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    lastError_ = SystemError::fromErrno();
    return false;
  }
  // EINVAL means that the file system cannot sync a folder, which counts as success. errno has to
  // be read before close, which may change it.
  const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
  if (!ok) lastError_ = SystemError::fromErrno();
  ::close(fd);
  return ok;
}

bool Dos::syncFile(std::string_view name) {
  lastError_ = SystemError();
  const std::string p = hostPath(name);
  if (p.empty()) {
    lastError_ = SystemError(ENOENT);
    return false;
  }
  // Through a descriptor of our own: a closed DosFile leaves its data in the
  // page cache, and a rename must not overtake it on the way to the disk.
  int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    lastError_ = SystemError::fromErrno();
    return false;
  }
  const bool ok = ::fsync(fd) == 0;
  if (!ok) lastError_ = SystemError::fromErrno();
  ::close(fd);
  return ok;
}

bool Dos::remove(std::string_view name) {
  std::string p = hostPath(name);
  if (p.empty()) {
    lastError_ = SystemError(ENOENT);
    return false;
  }
  // unlink removes a symbolic link itself and not what it points to.
  const bool ok = ::unlink(p.c_str()) == 0;
  lastError_ = ok ? SystemError() : SystemError::fromErrno();
  return ok;
}

bool Dos::exists(std::string_view name) {
  std::string p = hostPath(name);
  return !p.empty() && pathExists(p);
}

// Gives bare names without the folder. An unreadable folder and a pattern without matches both
// give an empty list.
std::vector<std::string> Dos::findFiles(std::string_view pattern) {
  std::vector<std::string> out;
  std::size_t cut = pattern.find_last_of("\\/");
  std::string_view dirPart, namePart;
  if (cut != std::string_view::npos) {
    // The separator stays with the folder part, so "\*.DAT" searches "\" and not the empty name,
    // which stands for the current folder.
    dirPart = pattern.substr(0, cut + 1);
    namePart = pattern.substr(cut + 1);
  } else if (pattern.size() >= 2 && pattern[1] == ':') {
    dirPart = pattern.substr(0, 2);
    namePart = pattern.substr(2);
  } else {
    namePart = pattern;
  }
  std::string dir = hostPath(dirPart);
  if (dir.empty()) return out;
  DIR* d = ::opendir(dir.c_str());
  if (!d) return out;
  while (dirent* e = ::readdir(d)) {
    std::string_view n(e->d_name);
    if (n == "." || n == "..") continue;
    if (!dosPatternMatch(namePart, n)) continue;
    // Checked last because it costs a stat for each name; it follows links, so a link to a regular
    // file is listed.
    if (!isRegularFile(joinPath(dir, n))) continue;
    out.emplace_back(n);
  }
  ::closedir(d);
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace rw::platform
