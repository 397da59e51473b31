// Every writer of a data file goes through here: check that the disk can
// hold a second copy, write the new content into a temporary file, then put
// it in place of the data file.
//
// The replacement never leaves a moment without a data file: the temporary
// file is flushed to the disk and renamed over the data file in one step,
// and the folder is synced after the rename.
// When a rename cannot reach the target (a drive letter, another file
// system), the content is first copied into a fresh file beside the target,
// flushed, and that file is renamed over it. Whatever fails, the old data
// file stays whole and the new content stays in the temporary file.
#include "store/tempFiles.h"

#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "platform/dos.h"
#include "store/dataSetLock.h"

namespace rw {
namespace {

constexpr std::uint64_t kInvalidDrive = 0xFFFF;
// 32767 bytes was always enough to keep disk accesses few; bigger buys nothing here.
constexpr std::size_t kCopyChunk = 32767;

std::uint64_t saturatingMul(std::uint64_t a, std::uint64_t b) {
  if (a != 0 && b > std::numeric_limits<std::uint64_t>::max() / a)
    return std::numeric_limits<std::uint64_t>::max();
  return a * b;
}

std::uint64_t saturatingAdd(std::uint64_t a, std::uint64_t b) {
  return b > std::numeric_limits<std::uint64_t>::max() - a ? std::numeric_limits<std::uint64_t>::max()
                                                           : a + b;
}

// Copies tempName into a new file beside dataFile, flushes it and renames
// it over dataFile: the rename's result. Refused: nothing of dataFile has
// changed and the half-made copy is gone.
platform::RenameResult replaceByCopy(const std::string& tempName, const std::string& dataFile) {
  auto in = platform::DosFile::open(tempName, "rb");
  if (!in) return platform::RenameResult::Refused;
  std::string sibling;
  auto out = platform::DosFile::createUnique(platform::dosFolderPart(dataFile), "wb", sibling);
  if (!out) return platform::RenameResult::Refused;

  bool ok = true;
  std::vector<char> buffer(kCopyChunk);
  for (;;) {
    std::size_t got = in->read(buffer.data(), buffer.size());
    if (got == 0) break;
    if (out->write(buffer.data(), got) != got) {
      ok = false;
      break;
    }
  }
  if (in->error()) ok = false;
  in->close();
  if (ok) ok = out->sync();
  ok = out->close() && ok;
  out.reset();

  const platform::RenameResult r =
      ok ? platform::dos().renameOver(sibling, dataFile) : platform::RenameResult::Refused;
  if (r != platform::RenameResult::Done && r != platform::RenameResult::DoneNotSynced) {
    platform::dos().remove(sibling);
    return platform::RenameResult::Refused;
  }
  return r;
}

}  // namespace

Outcome lockStillOurs(const std::string& dataFile) {
  // A lock file deleted behind our back is put back before we write; one
  // that another program took meanwhile means the set is no longer ours.
  if (keepDataSetLocks()) return {};
  return {Happened::lockLost, dataFile};
}

Outcome checkDiskSpace(const std::string& dataFile) {
  auto& d = platform::dos();
  const platform::DiskFree space = d.freeSpace(d.currentDrive());
  if (space.sectorsPerCluster == kInvalidDrive) return {Happened::spaceUnknown, dataFile};

  // 64-bit arithmetic: the 32-bit product of the original wraps on any disk
  // larger than 4 GB and could report a full disk as roomy, or the reverse.
  const std::uint64_t cluster = saturatingMul(space.bytesPerSector, space.sectorsPerCluster);
  const std::uint64_t freeBytes = saturatingMul(space.availableClusters, cluster);

  auto file = platform::DosFile::open(dataFile, "rb");
  if (!file) return {};  // a new file: nothing to copy
  const long length = file->size();
  file->close();
  const std::uint64_t size = length > 0 ? static_cast<std::uint64_t>(length) : 0;
  const std::uint64_t need = saturatingMul(2, saturatingAdd(size, cluster));

  if (freeBytes > need) return {};
  return {Happened::noSpace, dataFile};
}

std::unique_ptr<platform::DosFile> createTempFile(const std::string& tempName, const std::string& dataFile,
                                                  Outcome& outcome) {
  outcome = lockStillOurs(dataFile);
  if (!outcome.ok()) return nullptr;
  outcome = checkDiskSpace(dataFile);
  if (!outcome.ok()) return nullptr;
  auto file = createFreshFile(tempName);
  if (!file) outcome = {Happened::notCreated, dataFile};
  return file;
}

std::unique_ptr<platform::DosFile> createFreshFile(const std::string& name, const char* mode) {
  // The data file set's lock also holds the current folder's TMPFILES.LCK,
  // which keeps our other programs out of this folder's temporary files
  // whatever set they work on, so a file of this name is what an earlier run
  // left behind (killed mid-write, or kept after a failed replacement, of
  // which the user was told then): it goes. The new
  // one is created exclusively, so nothing that takes the name meanwhile (a
  // planted link, a program that ignores the lock) is ever written through.
  auto& d = platform::dos();
  if (d.exists(name)) d.remove(name);
  return platform::DosFile::open(name, std::string(mode) + "x");
}

Outcome replaceFile(const std::string& tempName, const std::string& dataFile) {
  auto& d = platform::dos();
  // The new content must be on the disk before any name points at it.
  if (!d.syncFile(tempName)) {
    Outcome failed{Happened::notReplaced, dataFile};
    failed.reason = d.lastError().reason();
    return failed;
  }

  // The rename syncs the folder as well: once it is done, a power cut
  // cannot bring the old content back.
  const bool namesDrive = dataFile.find(':') != std::string::npos;
  platform::RenameResult r =
      namesDrive ? platform::RenameResult::OtherFileSystem : d.renameOver(tempName, dataFile);
  // Only a target on another file system calls for the copy; any other
  // refusal would refuse the copy's rename as well.
  if (r == platform::RenameResult::OtherFileSystem) {
    r = replaceByCopy(tempName, dataFile);
    if (r != platform::RenameResult::Refused) d.remove(tempName);
  }
  if (r == platform::RenameResult::Refused || r == platform::RenameResult::OtherFileSystem) {
    Outcome failed{Happened::notReplaced, dataFile};
    failed.keptIn = tempName;
    failed.reason = d.lastError().reason();
    return failed;
  }
  if (r == platform::RenameResult::DoneNotSynced) {
    // In place, and every program sees the new content; only its safety
    // through a power cut is not sure.
    Outcome saved{Happened::doneNotFlushed, dataFile};
    saved.reason = d.lastError().reason();
    return saved;
  }
  return {};
}

}  // namespace rw
