/*
 * Gives the rest of the program DOS-style drives, file names, devices and child programs on top of
 * the host's file system. A DOS name goes through hostPath, which picks the drive's folder and
 * then matches each component ignoring case; the file operations work on the path it returns and
 * leave their outcome in lastError_. Child programs are looked up, started with the terminal,
 * signals and locks handed over, and waited for. Callers reach the current object through dos(),
 * which is the host's own unless another was installed. TestDos wraps the same operations with
 * call records, injected failures and a simulated kill.
 */
#include "platform/dos.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/childWait.h"
#include "platform/console.h"
#include "platform/dosInternal.h"
#include "platform/fileLock.h"

extern char** environ;

namespace rw::platform {
namespace {

// The cast matters because toupper is undefined for negative values, which bytes from 0x80 up
// would be where char is signed.
char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (upper(a[i]) != upper(b[i])) return false;
  return true;
}

bool isSeparator(char c) { return c == '\\' || c == '/'; }

// lstat does not follow links, so a dangling symbolic link still counts as existing here, while
// isRegularFile looks at the link's target.
bool pathExists(const std::string& p) {
  struct stat st;
  return ::lstat(p.c_str(), &st) == 0;
}

bool isRegularFile(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// An empty dir yields the bare name, which keeps relative paths relative, and a dir ending in '/'
// gets no second one.
std::string joinPath(const std::string& dir, std::string_view name) {
  if (dir.empty()) return std::string(name);
  if (dir.back() == '/') return dir + std::string(name);
  return dir + "/" + std::string(name);
}

// The entry of dir whose name equals name ignoring case; an exact match wins.
std::optional<std::string> findEntry(const std::string& dir, std::string_view name) {
  // Testing the exact spelling first also avoids reading the whole folder in the common case.
  std::string exact = joinPath(dir, name);
  if (pathExists(exact)) return std::string(name);
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return std::nullopt;
  std::optional<std::string> found;
  while (dirent* e = ::readdir(d)) {
    std::string_view n(e->d_name);
    // Among several spellings the smallest in byte order wins, so the choice does not depend on
    // the order readdir happens to give: README is taken before Readme.
    if (sameName(n, name) && (!found || n < *found)) found = std::string(n);
  }
  ::closedir(d);
  return found;
}

// DOS wildcards on one name part: '*' any run, '?' any one character.
bool wildMatch(std::string_view pat, std::string_view name) {
  // star is the last '*' passed and mark the place in name where its run ends. On a mismatch the
  // run grows by one character and matching restarts after the star. With "*AB" against "AAB", the
  // B fails on the second A, mark moves to 1, and "AB" then matches the rest.
  std::size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
  while (n < name.size()) {
    if (p < pat.size() && (pat[p] == '?' || upper(pat[p]) == upper(name[n]))) {
      ++p;
      ++n;
    } else if (p < pat.size() && pat[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pat.size() && pat[p] == '*') ++p;
  return p == pat.size();
}

// The last dot divides the name, so "A.B.C" gives "A.B" and "C". Without a dot the extension is
// empty, which lets the pattern "*." match names that have no extension.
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
  // The lone "*" has to be caught here: split like other patterns it would have an empty extension
  // and miss names such as "A.TXT".
  if (pattern == "*" || pattern == "*.*") return true;
  std::string_view pb, pe, nb, ne;
  splitExtension(pattern, pb, pe);
  splitExtension(name, nb, ne);
  return wildMatch(pb, nb) && wildMatch(pe, ne);
}

// Used both when a device is stored and when it is looked up, so "lpt1:", "LPT1:" and "LPT1" all
// meet at the same key.
std::string stripDeviceColon(std::string_view name) {
  std::string n = upperDosName(name);
  if (!n.empty() && n.back() == ':') n.pop_back();
  return n;
}

Dos* currentDos = nullptr;

// Built once, on first use, so later changes to the drives variable in the environment have no
// effect on it.
Dos& hostDos() {
  static Dos host = [] {
    Dos d;
    d.setUnmappedDrivesAreCurrent(true);
    // Entries that cannot be read map nothing; their letter stays the
    // current folder.
    if (const char* setting = std::getenv(kDrivesVariable)) d.mapDrives(setting);
    return d;
  }();
  return host;
}

}  // namespace

namespace detail {

// Returns a pointer into the test object so that the caller can draw the budget down in place.
// Null means no limit; a budget of 0 is still a budget.
long long* activeWriteBudget() {
  auto* t = dynamic_cast<TestDos*>(&dos());
  if (!t || t->writeBudget < 0) return nullptr;
  return &t->writeBudget;
}

bool killedByTest() {
  auto* t = dynamic_cast<TestDos*>(&dos());
  return t && t->killed;
}

// With killAtStep at 3 the third call throws; at 0 the count is off. killed is set before the
// throw, so TestDos operations called afterwards, during unwinding for example, refuse to touch
// the disk.
void countWriteStep() {
  auto* t = dynamic_cast<TestDos*>(&dos());
  if (!t) return;
  if (t->killAtStep > 0 && --t->killAtStep == 0) {
    t->killed = true;
    throw KilledByTest{};
  }
}

// Empty when the link cannot be read; the callers then skip the search beside the executable.
std::string executableDirectory() {
  std::error_code ec;
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : self.parent_path().string();
}

}  // namespace detail

std::string upperDosName(std::string_view name) {
  std::string out(name);
  for (char& c : out) c = upper(c);
  return out;
}

// The separator or colon stays on the result, so a file name can be appended directly:
// "C:\DATA\X.NAM" gives "C:\DATA\" and "B:X" gives "B:". A bare name gives an empty string.
std::string dosFolderPart(std::string_view dosName) {
  const std::size_t cut = dosName.find_last_of(":\\/");
  return cut == std::string_view::npos ? std::string() : std::string(dosName.substr(0, cut + 1));
}

Dos::Dos() {
  devices_ = {{"CON", "/dev/tty"},    {"PRN", "/dev/lp0"},    {"LPT1", "/dev/lp0"},
              {"LPT2", "/dev/lp1"},   {"LPT3", "/dev/lp2"},   {"COM1", "/dev/ttyS0"},
              {"COM2", "/dev/ttyS1"}, {"COM3", "/dev/ttyS2"}, {"COM4", "/dev/ttyS3"}};
}

void Dos::setCurrentDrive(char letter) { drive_ = upper(letter); }

void Dos::mapDrive(char letter, std::string hostDir) { drives_[upper(letter)] = std::move(hostDir); }

// Reads a list such as "C=/data,D=/old" and returns the entries it could not use, leaving the
// others mapped. Commas always separate, so a folder name cannot contain one, and a letter named
// twice keeps its last folder.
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
    // The folder is made absolute now, so a later change of the working directory does not move
    // the drive.
    const auto folder = std::filesystem::absolute(std::filesystem::path(std::string(entry.substr(2))), ec);
    if (ec) {
      unread.emplace_back(entry);
      continue;
    }
    mapDrive(entry[0], folder.lexically_normal().string());
    // equivalent compares the folders themselves, not their spelling, so a symbolic link to the
    // current directory also counts. The first entry that matches sets the current drive, and
    // later ones leave it alone.
    if (!namedCurrent && std::filesystem::equivalent(folder, std::filesystem::current_path(ec), ec)) {
      namedCurrent = true;
      setCurrentDrive(entry[0]);
    }
  }
  return unread;
}

std::optional<std::string> Dos::driveDirectory(char letter) const {
  letter = upper(letter);
  if (auto it = drives_.find(letter); it != drives_.end()) return it->second;
  // The recursion goes one level at most, since the second call asks for drive_ itself.
  if (letter != drive_ && unmappedAreCurrent_ && std::isalpha(static_cast<unsigned char>(letter)))
    return driveDirectory(drive_);
  if (letter == drive_) {
    std::error_code ec;
    auto cwd = std::filesystem::current_path(ec);
    return ec ? std::string(".") : cwd.string();
  }
  return std::nullopt;
}

// Turns a DOS name into a host path in two stages: choose the base folder from the drive, then add
// the components one by one in the spelling found on disk. With C mapped to /data, "C:\docs\a.txt"
// becomes "/data/DOCS/A.TXT" if that is how the entries are written. An empty result means the
// drive is unknown, and callers must check for it.
std::string Dos::hostPath(std::string_view dosName) const {
  std::string_view rest = dosName;
  char letter = drive_;
  if (rest.size() >= 2 && rest[1] == ':' && std::isalpha(static_cast<unsigned char>(rest[0]))) {
    letter = upper(rest[0]);
    rest.remove_prefix(2);
  }
  std::string base;
  auto mapped = drives_.find(letter);
  // Equal sizes mean that no drive prefix was removed, so "/x" is a host path but "C:/x" is not.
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
  // After a missing component the remaining ones are added as written, since nothing below it can
  // be looked up. A file about to be created therefore gets the spelling the caller gave.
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
    if (resolving && comp != "." && comp != "..") {
      if (auto found = findEntry(path, comp))
        name = *found;
      else
        resolving = false;
    }
    path = joinPath(path, name);
  }
  // No component on a relative base, as for an empty name on the unmapped current drive, means the
  // current directory.
  if (path.empty()) return ".";
  return path;
}

// Lists the entries in the same folder that differ from the file hostPath picks by case alone,
// such as Data.txt beside DATA.TXT. The picked entry itself is left out, and a missing file has no
// twins.
std::vector<std::string> Dos::caseTwins(std::string_view dosName) const {
  std::vector<std::string> twins;
  const std::string used = hostPath(dosName);
  if (used.empty() || !pathExists(used)) return twins;
  const std::size_t slash = used.find_last_of('/');
  // "A.TXT" has the folder "." and "/A.TXT" has "/"; cutting at the slash in the second case would
  // leave an empty path.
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
  auto it = devices_.find(stripDeviceColon(dosName));
  if (it == devices_.end()) return std::nullopt;
  return it->second;
}

void Dos::mapDevice(std::string_view device, std::string hostPath) {
  devices_[stripDeviceColon(device)] = std::move(hostPath);
}

// Drive 0 stands for the current drive, as in the DOS call.
DiskFree Dos::freeSpace(char drive) {
  DiskFree out;
  auto dir = driveDirectory(drive == 0 ? drive_ : drive);
  struct statvfs vs;
  if (!dir || ::statvfs(dir->c_str(), &vs) != 0) {
    // 0xFFFF sectors per cluster is how DOS reports an invalid drive, so callers must test for it
    // before multiplying the fields.
    out.sectorsPerCluster = 0xFFFF;
    return out;
  }
  // statvfs counts blocks in units of f_frsize; f_bsize only stands in when that is zero. A unit
  // of 4096 is reported as 8 sectors of 512 bytes.
  std::uint64_t unit = vs.f_frsize ? vs.f_frsize : vs.f_bsize;
  if (unit >= 512 && unit % 512 == 0) {
    out.bytesPerSector = 512;
    out.sectorsPerCluster = unit / 512;
  } else {
    out.bytesPerSector = unit;
    out.sectorsPerCluster = 1;
  }
  // f_bavail leaves out the blocks reserved for the superuser, so this is what an ordinary user
  // can really fill.
  out.availableClusters = vs.f_bavail;
  out.totalClusters = vs.f_blocks;
  return out;
}

// rename replaces an existing target in one step, so another program sees either the old file or
// the new one. The folder is synced afterwards so that the new entry reaches the disk.
// DoneNotSynced therefore means the rename did happen, and the caller must not treat from as still
// there.
RenameResult Dos::renameOver(std::string_view from, std::string_view to) {
  std::string src = hostPath(from), dst = hostPath(to);
  if (src.empty() || dst.empty()) {
    lastError_ = SystemError(ENOENT);
    return RenameResult::Refused;
  }
  if (::rename(src.c_str(), dst.c_str()) != 0) {
    lastError_ = SystemError::fromErrno();
    // A rename cannot cross file systems; this has its own result so that the caller can tell it
    // from a refusal.
    return lastError_.code() == EXDEV ? RenameResult::OtherFileSystem : RenameResult::Refused;
  }
  if (!syncFolder(to)) return RenameResult::DoneNotSynced;  // syncFolder's reason stays
  lastError_ = SystemError();
  return RenameResult::Done;
}

// Takes the name of a file and syncs the folder that holds it, since a rename or a new entry is
// recorded in the folder and not in the file.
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
  // Some file systems cannot sync a folder and answer EINVAL; that counts as success, as there is
  // nothing more to be done.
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
  // The reason is taken before close, which could overwrite errno.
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
  const bool ok = ::unlink(p.c_str()) == 0;
  lastError_ = ok ? SystemError() : SystemError::fromErrno();
  return ok;
}

// True for folders and other non-regular entries too, unlike findFiles, which lists regular files
// alone.
bool Dos::exists(std::string_view name) {
  std::string p = hostPath(name);
  return !p.empty() && pathExists(p);
}

// Returns bare names without the folder part, sorted because readdir gives no useful order. A
// folder that cannot be opened gives an empty list, the same as no match.
std::vector<std::string> Dos::findFiles(std::string_view pattern) {
  std::vector<std::string> out;
  std::size_t cut = pattern.find_last_of("\\/");
  std::string_view dirPart, namePart;
  if (cut != std::string_view::npos) {
    dirPart = pattern.substr(0, cut + 1);
    namePart = pattern.substr(cut + 1);
  } else if (pattern.size() >= 2 && pattern[1] == ':') {
    // "B:*.NAM" has no separator, so the drive prefix alone is the folder part.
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
    if (!isRegularFile(joinPath(dir, n))) continue;
    out.emplace_back(n);
  }
  ::closedir(d);
  std::sort(out.begin(), out.end());
  return out;
}

namespace {

// The length must exceed 4 so that something is left once the ending is cut; ".exe" alone does not
// qualify.
bool endsWithExe(std::string_view s) { return s.size() > 4 && sameName(s.substr(s.size() - 4), ".exe"); }

// DOS looks for a program in the current directory first; we also look
// beside our own executable, where the sibling programs are installed.
std::string resolveProgram(const Dos& d, std::string_view program) {
  std::string name(program);
  if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos) {
    std::string p = d.hostPath(name);
    if (!p.empty() && isRegularFile(p)) return p;
    if (endsWithExe(name)) {
      p = d.hostPath(name.substr(0, name.size() - 4));
      if (!p.empty() && isRegularFile(p)) return p;
    }
    return {};
  }
  // "TOOL.EXE" is tried as "TOOL" first and then as written, both in the current drive's folder
  // and beside the executable. Host programs usually carry no extension.
  std::vector<std::string> candidates;
  if (endsWithExe(name)) candidates.push_back(name.substr(0, name.size() - 4));
  candidates.push_back(name);
  for (const auto& c : candidates) {
    std::string p = d.hostPath(c);
    if (!p.empty() && isRegularFile(p) && ::access(p.c_str(), X_OK) == 0)
      return p.find('/') == std::string::npos ? "./" + p : p;
  }
  std::string exeDir = detail::executableDirectory();
  if (!exeDir.empty()) {
    for (const auto& c : candidates) {
      if (auto found = findEntry(exeDir, c)) {
        std::string p = joinPath(exeDir, *found);
        if (isRegularFile(p) && ::access(p.c_str(), X_OK) == 0) return p;
      }
    }
  }
  return {};
}

}  // namespace

// Folds the outcome into one number the way a shell does: a child ended by signal 15 gives 143,
// and one that could not be started gives -1.
int Dos::spawn(std::string_view program, const std::vector<std::string>& args) {
  const ChildExit e = runChild(program, args);
  switch (e.end) {
    case ChildExit::End::Exited:
      return e.code;
    case ChildExit::End::Killed:
      return 128 + e.code;
    case ChildExit::End::NotStarted:
      break;
  }
  return -1;
}

// runChild has no parameter for the error text, so it passes through two members: the flag asks
// for it and childErrors_ carries it back. The flag is cleared again so that later children write
// to our standard error as usual.
ChildExit Dos::runChildTellingErrors(std::string_view program, const std::vector<std::string>& args,
                                     std::string& errors) {
  keepChildErrors_ = true;
  childErrors_.clear();
  const ChildExit e = runChild(program, args);
  keepChildErrors_ = false;
  errors = std::move(childErrors_);
  childErrors_.clear();
  return e;
}

// Looks nowhere but beside our executable. Names with a separator or colon are refused so that the
// search stays in that folder, and the full path is passed on so that runChild does not search the
// current directory first.
ChildExit Dos::runInstalledChild(std::string_view program, const std::vector<std::string>& args) {
  std::string name(program);
  if (endsWithExe(name)) name.resize(name.size() - 4);
  const std::string exeDir = detail::executableDirectory();
  if (exeDir.empty() || name.empty() || name.find_first_of("/\\:") != std::string::npos) return {};
  const auto found = findEntry(exeDir, name);
  if (!found) return {};
  const std::string path = joinPath(exeDir, *found);
  if (!isRegularFile(path) || ::access(path.c_str(), X_OK) != 0) return {};
  return runChild(path, args);
}

// Unlike runInstalledChild, this needs the exact spelling of the name and leaves an .exe ending in
// place.
std::string installedProgram(std::string_view name) {
  const std::string dir = detail::executableDirectory();
  if (dir.empty() || name.empty() || name.find('/') != std::string_view::npos) return {};
  const std::string p = joinPath(dir, name);
  return isRegularFile(p) && ::access(p.c_str(), X_OK) == 0 ? p : std::string();
}

// The order of steps matters: the terminal is given back and output flushed before the child
// starts, and signals and terminal are taken again only after it has ended. A default ChildExit is
// returned when nothing was started.
ChildExit Dos::runChild(std::string_view program, const std::vector<std::string>& args) {
  std::string path = resolveProgram(*this, program);
  bool searchPath = path.empty();
  // A DOS program name is where DOS would look for it or beside us, never
  // whatever PATH happens to offer under that name.
  if (searchPath && endsWithExe(program)) return {};
  if (searchPath) path = std::string(program);
  // argv points into these strings, so argStore must be complete before the pointers are taken and
  // must live until the spawn. The child sees the name as the caller gave it, not the resolved
  // path.
  std::vector<std::string> argStore;
  argStore.push_back(std::string(program));
  argStore.insert(argStore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);

  const bool session = TerminalSession::active();
  if (session) TerminalSession::suspend();
  // Output still in our buffers would otherwise appear after the child's.
  std::fflush(nullptr);

  // As system() does: while the child runs, Ctrl+C and Ctrl+\ are its business.
  struct sigaction ignore {
  }, oldInt{}, oldQuit{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &oldInt);
  sigaction(SIGQUIT, &ignore, &oldQuit);

  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  // An ignored signal stays ignored across exec, so without this the child would inherit our
  // SIG_IGN and not react to Ctrl+C.
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGQUIT);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);

  // The data file set locks we hold go to the child (see fileLock.h):
  // inheritable duplicates, named in the child's environment.
  std::vector<int> handed;
  std::string lockList;
  for (int fd : detail::heldLockDescriptors()) {
    // F_DUPFD makes a copy without the close-on-exec flag, which is what lets it survive into the
    // child; the minimum of 3 keeps it clear of the standard streams. Copies numbered 5 and 7 are
    // listed as "5,7".
    const int copy = ::fcntl(fd, F_DUPFD, 3);
    if (copy < 0) continue;
    handed.push_back(copy);
    lockList += (lockList.empty() ? "" : ",") + std::to_string(copy);
  }
  const std::string lockPrefix = std::string(detail::kLockVariable) + "=";
  // A list we inherited from our own parent is dropped here, since its descriptor numbers do not
  // describe what this child receives.
  std::vector<std::string> envStore;
  for (char** e = environ; *e; ++e)
    if (std::string_view(*e).rfind(lockPrefix, 0) != 0) envStore.emplace_back(*e);
  if (!lockList.empty()) envStore.push_back(lockPrefix + lockList);
  std::vector<char*> envp;
  for (auto& e : envStore) envp.push_back(e.data());
  envp.push_back(nullptr);

  // Standard error into a file of no name, read back when the child is done:
  // a pipe could fill and stall a child that writes much.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The close-on-exec flag affects this descriptor alone; the copy made on descriptor 2 stays open
  // in the child. If the file cannot be made, the child writes to our standard error and no text
  // is kept.
  const int errorFile = keepChildErrors_ ? ::memfd_create("child-stderr", MFD_CLOEXEC) : -1;
  if (errorFile >= 0) posix_spawn_file_actions_adddup2(&actions, errorFile, 2);

  pid_t pid = 0;
  int rc = searchPath ? posix_spawnp(&pid, path.c_str(), &actions, &attr, argv.data(), envp.data())
                      : posix_spawn(&pid, path.c_str(), &actions, &attr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  // The child has its own copies by now; leaving ours open would pass them to later children as
  // well.
  for (int fd : handed) ::close(fd);
  ChildExit result;
  if (rc == 0) {
    const int status = waitForChild(pid);  // -1: not waited for, left as not started
    if (status != -1 && WIFEXITED(status))
      result = {ChildExit::End::Exited, WEXITSTATUS(status)};
    else if (status != -1 && WIFSIGNALED(status))
      result = {ChildExit::End::Killed, WTERMSIG(status)};
  } else {
    // The spawn functions return the error number and need not set errno, so it is put there by
    // hand.
    errno = rc;
  }
  if (errorFile >= 0) {
    char text[4096];
    // The child's writes moved the file offset we share with it, so the text is read from position
    // 0 explicitly. At most the first 4096 bytes are kept.
    const ssize_t n = ::pread(errorFile, text, sizeof text, 0);
    if (n > 0) childErrors_.assign(text, static_cast<std::size_t>(n));
    ::close(errorFile);
  }
  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
  if (session) TerminalSession::resume();
  return result;
}

Dos& dos() { return currentDos ? *currentDos : hostDos(); }
// Only the pointer is kept, so the object must outlive its use; null goes back to the host's own.
void installDos(Dos* d) { currentDos = d; }

// ---- TestDos ----

DiskFree TestDos::freeSpace(char drive) {
  if (free) return *free;
  return Dos::freeSpace(drive);
}

// Rounds down to whole clusters: 1000000 bytes in clusters of 4096 become 244 clusters of 8
// sectors, or 999424 bytes free. The total is set higher so that the disk never looks entirely
// empty.
void TestDos::setFreeBytes(std::uint64_t bytes, std::uint64_t clusterBytes) {
  if (clusterBytes == 0) clusterBytes = 1;
  DiskFree f;
  if (clusterBytes % 512 == 0) {
    f.bytesPerSector = 512;
    f.sectorsPerCluster = clusterBytes / 512;
  } else {
    f.bytesPerSector = clusterBytes;
    f.sectorsPerCluster = 1;
  }
  f.availableClusters = bytes / clusterBytes;
  f.totalClusters = f.availableClusters + 1024;
  free = f;
}

namespace {
// Counts down an injected failure; true when this call is the one to fail.
bool failsNow(int& countdown) {
  // A countdown of 3 lets two calls pass and fails the third; it then rests at 0, so later calls
  // succeed.
  if (countdown <= 0) return false;
  return --countdown == 0;
}
}  // namespace

RenameResult TestDos::renameOver(std::string_view from, std::string_view to) {
  if (killed) return RenameResult::Refused;
  // This can throw, and it comes before the record is made, so a rename cut off by the simulated
  // kill does not appear in renames.
  detail::countWriteStep();
  ++renameCalls_;
  renames.push_back(std::string(from) + " -> " + std::string(to));
  if (failsNow(failRenameAt)) {
    lastError_ = SystemError();  // refused without a reason
    return RenameResult::Refused;
  }
  if (renamesCrossFileSystems) {
    lastError_ = SystemError();
    return RenameResult::OtherFileSystem;
  }
  return Dos::renameOver(from, to);
}

bool TestDos::syncFolder(std::string_view name) {
  if (killed) return false;
  folderSyncs.emplace_back(name);
  if (failsNow(failFolderSyncAt)) {
    lastError_ = SystemError(EIO);
    return false;
  }
  return Dos::syncFolder(name);
}

bool TestDos::syncFile(std::string_view name) {
  if (killed) return false;
  ++syncCalls_;
  if (failsNow(failSyncAt)) {
    lastError_ = SystemError(EIO);
    return false;
  }
  return Dos::syncFile(name);
}

bool TestDos::remove(std::string_view name) {
  if (killed) return false;
  ++removeCalls_;
  removes.emplace_back(name);
  if (failsNow(failRemoveAt)) {
    lastError_ = SystemError(EACCES);
    return false;
  }
  return Dos::remove(name);
}

// Starts no process: it records the call, lets the test act in the child's place through
// duringSpawn, and reports the exit status the test chose.
ChildExit TestDos::runChild(std::string_view program, const std::vector<std::string>& args) {
  spawns.push_back({std::string(program), args});
  if (duringSpawn) duringSpawn(spawns.back());
  return {ChildExit::End::Exited, spawnExitStatus};
}

ChildExit TestDos::runInstalledChild(std::string_view program, const std::vector<std::string>& args) {
  return runChild(program, args);
}

}  // namespace rw::platform
