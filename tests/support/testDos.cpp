/*
 * Wraps the real DOS services: each file operation first checks for a planned kill, then for its
 * own planned failure, and otherwise goes on to the base class. Calls are logged before a planned
 * failure is decided, so refused ones show in the lists too. Child programs are not started, only
 * recorded.
 */
#include "support/testDos.h"

#include <algorithm>
#include <cerrno>

namespace rw::platform {

DiskFree TestDos::freeSpace(char drive) {
  if (free) return *free;
  return Dos::freeSpace(drive);
}

void TestDos::setFreeBytes(std::uint64_t bytes, std::uint64_t clusterBytes) {
  if (clusterBytes == 0) clusterBytes = 1;
  DiskFree f;
  // Clusters of 1024 bytes become two sectors of 512; a size such as 1000 becomes one sector of
  // 1000.
  if (clusterBytes % 512 == 0) {
    f.bytesPerSector = 512;
    f.sectorsPerCluster = clusterBytes / 512;
  } else {
    f.bytesPerSector = clusterBytes;
    f.sectorsPerCluster = 1;
  }
  // Rounds down to whole clusters: 1000000 bytes at 1024 each give 976 clusters, reported as
  // 999424 bytes.
  f.availableClusters = bytes / clusterBytes;
  f.totalClusters = f.availableClusters + 1024;
  free = f;
}

namespace {
// Counts down an injected failure; true when this call is the one to fail.
bool failsNow(int& countdown) {
  // Starting from 3, two calls pass and the third fails; the count then rests at 0, so later calls
  // pass again.
  if (countdown <= 0) return false;
  return --countdown == 0;
}
}  // namespace

RenameResult TestDos::renameOver(std::string_view from, std::string_view to) {
  if (killed) return RenameResult::Refused;
  // Comes before the logging, so a rename stopped by the kill is not in renames.
  beforeWrite();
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

ChildExit TestDos::runChild(std::string_view program, const std::vector<std::string>& args) {
  spawns.push_back({std::string(program), args});
  // The spawn is already recorded when the callback runs, which can change files as the child
  // would.
  if (duringSpawn) duringSpawn(spawns.back());
  return {ChildExit::End::Exited, spawnExitStatus};
}

ChildExit TestDos::runInstalledChild(std::string_view program, const std::vector<std::string>& args) {
  return runChild(program, args);
}

void TestDos::beforeWrite() {
  if (killAtStep > 0 && --killAtStep == 0) {
    killed = true;
    throw KilledByTest{};
  }
}

std::size_t TestDos::takeWriteRation(std::size_t wanted) {
  if (writeBudget < 0) return wanted;
  // With 10 bytes left and 16 wanted, 10 are granted and the budget stays at 0, so later writes
  // get nothing.
  const std::size_t allowed = std::min(wanted, static_cast<std::size_t>(writeBudget));
  writeBudget -= static_cast<long long>(allowed);
  return allowed;
}

}  // namespace rw::platform
