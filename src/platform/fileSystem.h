// What a file is on the host (kind, identity, mode, owner, links), and the
// few host file operations a safe replacement needs beyond DOS's: resolving
// links and copying mode and owner.
// All names here are host paths (Dos::hostPath gives them).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/systemError.h"

namespace rw::platform {

struct FileStatus {
  bool exists = false;
  bool regular = false;
  bool directory = false;
  bool symlink = false;          // only when asked not to follow links
  bool characterDevice = false;  // a terminal, a port, /dev/null
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint32_t mode = 0;  // permission bits, 07777
  std::uint32_t owner = 0;
  std::uint32_t group = 0;
  std::uint64_t links = 0;
  // When the file was made, in nanoseconds, where the file system keeps it
  // (else 0): with device and inode it tells a file from a later one that
  // got the same inode number.
  std::uint64_t birthNs = 0;
  std::uint64_t size = 0;
  // The last change of the content and of the file's status, in nanoseconds.
  std::uint64_t changeNs = 0, statusNs = 0;
};

// Now, on the clock the system stamps file times with (nanoseconds): a file
// made after this call has a birth time no earlier than what it returns.
std::uint64_t fileClockNs();

// exists is false when there is nothing at path; failure (when given) says why.
FileStatus fileStatus(const std::string& path, bool followLinks = true, SystemError* failure = nullptr);

// The path with every symbolic link resolved; empty on failure, and
// failure (when given) says why.
std::string resolvedPath(const std::string& path, SystemError* failure = nullptr);

// The absolute path with every link resolved as far as the path exists; a
// missing last part is kept as it is. Empty on failure.
std::string canonicalPath(const std::string& path);

// The folder part of a path: "a/b/c" gives "a/b", "c" gives ".".
std::string folderOf(const std::string& path);

// Gives path the owner and group of like where the system allows it (an
// ordinary user may only pick one of its own groups; refusals are ignored),
// then like's mode. false when the mode could not be set; failure (when
// given) says why.
bool takeModeAndOwner(const std::string& path, const FileStatus& like, SystemError* failure = nullptr);

// The names in a folder (no "." or ".."), in no set order; empty when
// the folder cannot be read.
std::vector<std::string> folderEntries(const std::string& folder);

// unlink without the DOS layer's bookkeeping (private files of a program).
bool removePath(const std::string& path);

}  // namespace rw::platform
