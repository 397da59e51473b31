// Host paths of DOS names: drive letters mapped to folders, each existing
// component matched whatever its case on disk, case twins, device names.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/dos.h"
#include "platform/dosInternal.h"

namespace rw::platform {
namespace {

char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// Both devicePath and mapDevice build their key here, so "lpt1:", "LPT1" and "Lpt1" mean one
// entry. Only one colon is removed.
std::string stripDeviceColon(std::string_view name) {
  std::string n = upperDosName(name);
  if (!n.empty() && n.back() == ':') n.pop_back();
  return n;
}

}  // namespace

namespace detail {

bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (upper(a[i]) != upper(b[i])) return false;
  return true;
}

bool isSeparator(char c) { return c == '\\' || c == '/'; }

// lstat does not follow links, so a link whose target is gone still counts as an existing name.
bool pathExists(const std::string& p) {
  struct stat st;
  return ::lstat(p.c_str(), &st) == 0;
}

// Unlike pathExists this follows links: it is the target that must be a regular file.
bool isRegularFile(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// An empty dir adds no slash, which keeps relative paths relative; after "/" no second slash is
// added.
std::string joinPath(const std::string& dir, std::string_view name) {
  if (dir.empty()) return std::string(name);
  if (dir.back() == '/') return dir + std::string(name);
  return dir + "/" + std::string(name);
}

// An exact match wins without reading the folder. Otherwise the result is the name as it is
// spelled on disk, or nullopt when nothing matches or the folder cannot be read.
std::optional<std::string> findEntry(const std::string& dir, std::string_view name) {
  std::string exact = joinPath(dir, name);
  if (pathExists(exact)) return std::string(name);
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return std::nullopt;
  std::optional<std::string> found;
  while (dirent* e = ::readdir(d)) {
    std::string_view n(e->d_name);
    // Among several case variants the smallest in byte order is taken, so the choice does not
    // depend on readdir's order: "data.dat" finds "DATA.DAT" before "Data.dat".
    if (sameName(n, name) && (!found || n < *found)) found = std::string(n);
  }
  ::closedir(d);
  return found;
}

}  // namespace detail

using detail::findEntry;
using detail::isSeparator;
using detail::joinPath;
using detail::pathExists;
using detail::sameName;

std::string upperDosName(std::string_view name) {
  std::string out(name);
  for (char& c : out) c = upper(c);
  return out;
}

// The final separator or colon is kept, so a file name can be appended directly: "C:\A\B" gives
// "C:\A\", "C:B" gives "C:", and "B" gives an empty string.
std::string dosFolderPart(std::string_view dosName) {
  const std::size_t cut = dosName.find_last_of(":\\/");
  return cut == std::string_view::npos ? std::string() : std::string(dosName.substr(0, cut + 1));
}

Dos::Dos() {
  // PRN and LPT1 start on the same host device but are separate entries, so remapping one leaves
  // the other as it was.
  devices_ = {{"CON", "/dev/tty"},    {"PRN", "/dev/lp0"},    {"LPT1", "/dev/lp0"},
              {"LPT2", "/dev/lp1"},   {"LPT3", "/dev/lp2"},   {"COM1", "/dev/ttyS0"},
              {"COM2", "/dev/ttyS1"}, {"COM3", "/dev/ttyS2"}, {"COM4", "/dev/ttyS3"}};
}

void Dos::setCurrentDrive(char letter) { drive_ = upper(letter); }

void Dos::mapDrive(char letter, std::string hostDir) { drives_[upper(letter)] = std::move(hostDir); }

// Reads a list such as "C=/dos,D,E=/e": C and E are mapped and "D" is returned as unread. A bad
// entry does not stop those after it. The comma always separates, so a folder name cannot contain
// one.
std::vector<std::string> Dos::mapDrives(std::string_view setting) {
  std::vector<std::string> unread;
  bool namedCurrent = false;
  std::size_t from = 0;
  while (from < setting.size()) {
    std::size_t comma = setting.find(',', from);
    if (comma == std::string_view::npos) comma = setting.size();
    const std::string_view entry = setting.substr(from, comma - from);
    from = comma + 1;
    if (entry.empty()) continue;
    if (entry.size() < 3 || entry[1] != '=' || !std::isalpha(static_cast<unsigned char>(entry[0]))) {
      unread.emplace_back(entry);
      continue;
    }
    std::error_code ec;
    // A relative folder is fixed against the current directory now, so a later change of directory
    // does not move the drive.
    const auto folder = std::filesystem::absolute(std::filesystem::path(std::string(entry.substr(2))), ec);
    if (ec) {
      unread.emplace_back(entry);
      continue;
    }
    mapDrive(entry[0], folder.lexically_normal().string());
    // The first drive whose folder is the process's current directory becomes the current drive.
    // equivalent compares the folders themselves, not their spelling, so a path through a link
    // counts too.
    if (!namedCurrent && std::filesystem::equivalent(folder, std::filesystem::current_path(ec), ec)) {
      namedCurrent = true;
      setCurrentDrive(entry[0]);
    }
  }
  return unread;
}

std::optional<std::string> Dos::driveDirectory(char letter) const {
  letter = upper(letter);
  // A mapping comes first. An unmapped letter then borrows the current drive's folder if
  // unmappedAreCurrent_ is set, and the unmapped current drive is the process's own directory.
  if (auto it = drives_.find(letter); it != drives_.end()) return it->second;
  if (letter != drive_ && unmappedAreCurrent_ && std::isalpha(static_cast<unsigned char>(letter)))
    return driveDirectory(drive_);
  if (letter == drive_) {
    std::error_code ec;
    auto cwd = std::filesystem::current_path(ec);
    return ec ? std::string(".") : cwd.string();
  }
  return std::nullopt;
}

// Picks a base folder from the drive, then adds the components one by one. With C mapped to /dos,
// "C:\data\new.txt" becomes "/dos/DATA/new.txt" if DATA is on disk and new.txt is not. An empty
// result means a drive that stands for nothing; the current folder is "." and so cannot be
// confused with it.
std::string Dos::hostPath(std::string_view dosName) const {
  std::string_view rest = dosName;
  char letter = drive_;
  if (rest.size() >= 2 && rest[1] == ':' && std::isalpha(static_cast<unsigned char>(rest[0]))) {
    letter = upper(rest[0]);
    rest.remove_prefix(2);
  }
  std::string base;
  auto mapped = drives_.find(letter);
  // Equal sizes mean that no drive prefix was removed, so "/X" is a host path while "C:/X" is
  // still a DOS name.
  if (rest.size() == dosName.size() && !rest.empty() && rest[0] == '/') {
    // A host absolute path (help files in the share folder, /dev/...):
    // DOS names start from the drive root with '\', never with '/'.
    base = "/";
  } else if (mapped != drives_.end()) {
    base = mapped->second;
  } else if (letter != drive_ && unmappedAreCurrent_) {
    // The current drive's folder; "B:\X" is X in that folder, as on the
    // floppy whose root it stands for.
    if (auto current = drives_.find(drive_); current != drives_.end())
      base = current->second;
    else
      base = "";
  } else if (letter == drive_) {
    // The unmapped current drive is the host file system seen from the
    // current directory: relative names stay relative, "\X" is "/X".
    base = (!rest.empty() && isSeparator(rest[0])) ? "/" : "";
  } else {
    return {};
  }

  std::string path = base;
  // Nothing can exist below a missing component, so the rest is taken as given, without further
  // lookups. A file about to be created thus keeps the caller's case.
  bool resolving = true;  // false once a component is missing
  std::size_t i = 0;
  while (i < rest.size()) {
    while (i < rest.size() && isSeparator(rest[i])) ++i;
    std::size_t j = i;
    while (j < rest.size() && !isSeparator(rest[j])) ++j;
    if (j == i) break;
    std::string_view comp = rest.substr(i, j - i);
    i = j;
    std::string name(comp);
    // "." and ".." are not looked up but left in the path for the host to interpret.
    if (resolving && comp != "." && comp != "..") {
      if (auto found = findEntry(path, comp))
        name = *found;
      else
        resolving = false;
    }
    path = joinPath(path, name);
  }
  if (path.empty()) return ".";
  return path;
}

// Lists the names beside the one hostPath picks that differ from it only in case. With "DATA.DAT"
// and "data.dat" on disk, "Data.dat" resolves to the first and returns the second.
std::vector<std::string> Dos::caseTwins(std::string_view dosName) const {
  std::vector<std::string> twins;
  const std::string used = hostPath(dosName);
  if (used.empty() || !pathExists(used)) return twins;
  const std::size_t slash = used.find_last_of('/');
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : used.substr(0, slash);
  const std::string name = slash == std::string::npos ? used : used.substr(slash + 1);
  DIR* d = ::opendir(dir.c_str());
  if (!d) return twins;
  while (dirent* e = ::readdir(d)) {
    const std::string_view n(e->d_name);
    if (n != name && sameName(n, name)) twins.emplace_back(n);
  }
  ::closedir(d);
  std::sort(twins.begin(), twins.end());
  return twins;
}

std::optional<std::string> Dos::devicePath(std::string_view dosName) const {
  // The whole name must be a device name: with a folder or drive in front it is not found. Whether
  // the host path exists is not checked here.
  auto it = devices_.find(stripDeviceColon(dosName));
  if (it == devices_.end()) return std::nullopt;
  return it->second;
}

void Dos::mapDevice(std::string_view device, std::string hostPath) {
  devices_[stripDeviceColon(device)] = std::move(hostPath);
}

}  // namespace rw::platform
