// Our stand-in for the DOS services the programs use: drives, path
// resolution, free space, rename and delete, directory search, child
// programs and character devices. One Dos is current at a time; tests
// install a TestDos (settable free space, recorded child starts, injectable
// failures) that still works on real files in a folder of the test's.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/systemError.h"

namespace rw::platform {

// DOS function 36h: free space of a drive. sectorsPerCluster 0xFFFF means an
// invalid drive. Values are 64-bit so that today's disks do not overflow.
struct DiskFree {
  std::uint64_t availableClusters = 0;
  std::uint64_t totalClusters = 0;
  std::uint64_t bytesPerSector = 0;
  std::uint64_t sectorsPerCluster = 0;
};

// How a child program ended.
struct ChildExit {
  enum class End { NotStarted, Exited, Killed };
  End end = End::NotStarted;
  int code = -1;  // the exit status, or the number of the signal that killed it
};

// How a rename ended. A target on another file system cannot be renamed
// onto; the caller copies instead.
// DoneNotSynced: renamed, but the folder could not be flushed after it
// (lastError says why), so a power cut could still undo the rename.
enum class RenameResult { Done, DoneNotSynced, OtherFileSystem, Refused };

class Dos {
 public:
  Dos();
  virtual ~Dos() = default;

  // Current drive letter, 'C' unless set. Drive letters map to host
  // directories; the current drive maps to the process's current directory
  // unless a mapping says otherwise.
  char currentDrive() const { return drive_; }
  void setCurrentDrive(char letter);
  void mapDrive(char letter, std::string hostDir);
  std::optional<std::string> driveDirectory(char letter) const;
  // With this on, a drive letter without a mapping is the current drive's
  // folder (files copied off the floppies into one folder keep their
  // B:FAMILY); off, such a letter names nothing. The host Dos has it on.
  void setUnmappedDrivesAreCurrent(bool on) { unmappedAreCurrent_ = on; }
  // Maps the drives named by a setting such as "A=/mnt/a,B=../floppy":
  // letter, '=', folder (relative to the current directory now), entries
  // separated by ','. A letter given the current directory itself ("A=.")
  // becomes the current drive, as when a program was started from A:; the
  // first such letter wins. Returns the entries that could not be read.
  std::vector<std::string> mapDrives(std::string_view setting);

  // A DOS name (optional "X:", '\' or '/' separators) as a host path. Each
  // existing component is matched whatever its case on disk; the missing
  // rest keeps the case as given (new files are created as named). An
  // unmapped drive gives an empty string.
  std::string hostPath(std::string_view dosName) const;
  // The other names in its folder that differ from dosName's file only in
  // case (family.nam beside FAMILY.NAM): hostPath uses one of them, by its
  // rule, and these are the rest, as on disk. Empty when there is none.
  std::vector<std::string> caseTwins(std::string_view dosName) const;
  // A device name (CON, PRN, LPT1..3, COM1..4, with or without ':') gives
  // its mapped host path; anything else gives nothing.
  std::optional<std::string> devicePath(std::string_view dosName) const;
  void mapDevice(std::string_view device, std::string hostPath);

  virtual DiskFree freeSpace(char drive);
  // Renames from over to in one step. After it is done the folder of to is
  // synced too, so that a power cut cannot undo the rename once it was
  // reported (a file system that cannot sync a folder is taken at its word).
  virtual RenameResult renameOver(std::string_view from, std::string_view to);
  // Whether from now has the name to, flushed to the disk or not.
  bool rename(std::string_view from, std::string_view to) {
    const RenameResult r = renameOver(from, to);
    return r == RenameResult::Done || r == RenameResult::DoneNotSynced;
  }
  virtual bool remove(std::string_view name);
  virtual bool exists(std::string_view name);
  // Writes a closed file's content through to the disk (fsync); false when
  // the file cannot be opened or the disk refuses.
  virtual bool syncFile(std::string_view name);
  // Syncs the folder that holds name, so that a new name in it is on the
  // disk. Some file systems cannot sync a folder (EINVAL); they have no other
  // way, so that counts as done.
  virtual bool syncFolder(std::string_view name);
  // Why the last renameOver, remove, syncFile or syncFolder failed, in the
  // system's words; each of them sets it (nothing known after a success).
  const SystemError& lastError() const { return lastError_; }

  // find first / find next over a pattern such as "*.NAM" or "B:\DATA\*.DAT"
  // (DOS wildcards * and ?, case-insensitive); names come back as on disk,
  // without the directory, sorted for a stable order.
  virtual std::vector<std::string> findFiles(std::string_view pattern);

  // Start a child program with an argument vector (never through a shell)
  // and wait for it. The terminal is handed to the child while it runs and
  // taken back, redrawn, afterwards, however the child ended.
  virtual ChildExit runChild(std::string_view program, const std::vector<std::string>& args);
  // runChild with what the child writes to standard error (its first few
  // KiB) kept in errors instead of going to the terminal, where the screen
  // redrawn afterwards would hide it.
  ChildExit runChildTellingErrors(std::string_view program, const std::vector<std::string>& args,
                                  std::string& errors);
  // A program of the package by its DOS name ("quillpad.exe"), run only
  // from beside the running executable, never from the current folder: a
  // data folder received from someone else must not run code. NotStarted
  // when it is not installed there.
  virtual ChildExit runInstalledChild(std::string_view program, const std::vector<std::string>& args);
  // runChild's exit status: 128 + the signal for a killed child, -1 when it
  // could not start.
  int spawn(std::string_view program, const std::vector<std::string>& args);

 protected:
  SystemError lastError_;
  // Set by runChild while runChildTellingErrors asks for it: what the child
  // wrote to standard error (a double may fill it too).
  bool keepChildErrors_ = false;
  std::string childErrors_;

 private:
  char drive_ = 'C';
  bool unmappedAreCurrent_ = false;
  std::map<char, std::string> drives_;
  std::map<std::string, std::string> devices_;
};

// A DOS name in upper case, as DOS compares names (letters of ASCII only).
std::string upperDosName(std::string_view name);
// The folder part of a DOS name, up to and including its last '\', '/' or
// drive colon: "B:\DATA\SAMPLE.GEN" gives "B:\DATA\", "SAMPLE.GEN" "".
std::string dosFolderPart(std::string_view dosName);

// The host path of a program installed beside the running executable, or
// empty when there is no such executable file.
std::string installedProgram(std::string_view name);

// The Dos in force: a host Dos unless a test installed another. The host
// Dos takes every unmapped drive letter for the current folder and maps the
// letters named by the environment variable ROOTWEAVE_DRIVES (the user's
// own setting, never a file of the data folder, which may come from anyone).
Dos& dos();
inline constexpr const char* kDrivesVariable = "ROOTWEAVE_DRIVES";
void installDos(Dos* d);  // null restores the host Dos

// Thrown by TestDos when its planned kill comes (see killAtStep).
struct KilledByTest {};

class TestDos : public Dos {
 public:
  struct Spawn {
    std::string program;
    std::vector<std::string> args;
  };

  DiskFree freeSpace(char drive) override;
  RenameResult renameOver(std::string_view from, std::string_view to) override;
  bool remove(std::string_view name) override;
  bool syncFile(std::string_view name) override;
  bool syncFolder(std::string_view name) override;
  ChildExit runChild(std::string_view program, const std::vector<std::string>& args) override;
  // Recorded as runChild records it, under the name given.
  ChildExit runInstalledChild(std::string_view program, const std::vector<std::string>& args) override;

  // Free space reported for every drive; unset means the host's.
  std::optional<DiskFree> free;
  void setFreeBytes(std::uint64_t bytes, std::uint64_t clusterBytes = 1024);

  // Failure injection: the n-th call from now fails (1 = the next one); 0 = never.
  int failRenameAt = 0;
  int failRemoveAt = 0;
  int failSyncAt = 0;
  int failFolderSyncAt = 0;  // the n-th folder sync from now fails with EIO
  // Every rename from now on finds its target on another file system.
  bool renamesCrossFileSystems = false;
  // Host paths opened for writing through DosFile fail once this many more
  // bytes are written in total (simulates a full disk mid-copy); -1 = never.
  long long writeBudget = -1;
  // A kill -9 at the n-th step from now (1 = the next one; 0 = never),
  // where a step is a write to a file or a rename. The step does not
  // happen: KilledByTest is thrown from it, and from then on nothing
  // reaches the disk (no write, flush, rename, removal or sync), as when
  // the process is gone. killed says whether it came.
  int killAtStep = 0;
  bool killed = false;

  std::vector<Spawn> spawns;
  int spawnExitStatus = 0;
  // What the child does to the files while it runs.
  std::function<void(const Spawn&)> duringSpawn;
  std::vector<std::string> renames;  // "from -> to"
  std::vector<std::string> removes;
  std::vector<std::string> folderSyncs;  // the names whose folder was synced

 private:
  int renameCalls_ = 0;
  int removeCalls_ = 0;
  int syncCalls_ = 0;
};

}  // namespace rw::platform
