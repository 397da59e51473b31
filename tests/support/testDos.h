// The test double of the DOS services: real files in the test's folder,
// with free space the test sets, child starts recorded instead of run, and
// failures planned by countdown (a refused rename, removal or sync, a disk
// that fills up mid-write, a kill -9 at the n-th write). Install it with
// installDos; TestPlatform does.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos.h"

namespace rw::platform {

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

  bool writesStopped() const override { return killed; }
  void beforeWrite() override;
  bool rationsWrites() const override { return writeBudget >= 0; }
  std::size_t takeWriteRation(std::size_t wanted) override;

 private:
  int renameCalls_ = 0;
  int removeCalls_ = 0;
  int syncCalls_ = 0;
};

}  // namespace rw::platform
