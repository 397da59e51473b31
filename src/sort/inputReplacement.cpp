#include "sort/inputReplacement.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/dos.h"
#include "platform/dosFile.h"
#include "platform/fileLock.h"
#include "platform/fileSystem.h"

namespace rw::sort {
namespace {

using platform::DosFile;
using platform::FileStatus;

bool fail(const WorkFiles::Report& report, const std::string& inputName, const std::string& why) {
  report("KEYRANK: cannot replace '" + inputName + "' by its sorted copy: " + why +
         "; the file is unchanged\n");
  return false;
}

std::string systemReason() { return errno != 0 ? std::strerror(errno) : "the system refused"; }

// sortedName copied into a new file beside target, which then takes
// target's place. The copy is gone again when anything fails.
bool replaceByCopy(const std::string& sortedName, const std::string& target, const FileStatus& like,
                   WorkFiles& work, std::string& why) {
  const std::string sibling =
      platform::folderOf(target) + "/SRT" + std::to_string(platform::currentProcessId()) + ".TMP";
  bool existed = false;
  auto out = work.create(sibling, existed);
  if (!out) {
    why = existed ? sibling + " is in the way" : systemReason();
    return false;
  }
  auto in = DosFile::open(sortedName, "rb");
  bool ok = in != nullptr;
  std::vector<char> block(std::size_t(1) << 20);
  while (ok) {
    std::size_t got = in->read(block.data(), block.size());
    if (got == 0) {
      ok = !in->error();
      break;
    }
    ok = out->write(block.data(), got) == got;
  }
  if (!ok) why = systemReason();
  if (ok && !out->sync()) {
    ok = false;
    why = systemReason();
  }
  if (!out->close() && ok) {
    ok = false;
    why = systemReason();
  }
  if (ok && !platform::takeModeAndOwner(sibling, like)) {
    ok = false;
    why = systemReason();
  }
  errno = 0;
  if (ok && platform::dos().renameOver(sibling, target) != platform::RenameResult::Done) {
    ok = false;
    why = systemReason();
  }
  if (!ok) {
    platform::removePath(sibling);
    return false;
  }
  platform::dos().remove(sortedName);
  return true;
}

}  // namespace

bool replaceInput(const std::string& sortedName, const std::string& inputName, WorkFiles& work,
                  const WorkFiles::Report& report) {
  auto& d = platform::dos();
  const std::string inputHost = d.hostPath(inputName);
  FileStatus named = platform::fileStatus(inputHost, false);
  if (!named.exists) return fail(report, inputName, systemReason());
  // Through a link the file itself is replaced; the link stays as it was.
  std::string target = inputName;
  std::string targetHost = inputHost;
  if (named.symlink) {
    targetHost = platform::resolvedPath(inputHost);
    if (targetHost.empty()) return fail(report, inputName, "its link cannot be followed: " + systemReason());
    target = targetHost;
  }
  FileStatus original = platform::fileStatus(targetHost, true);
  if (!original.regular) return fail(report, inputName, "it is not a plain file");

  const std::string sortedHost = d.hostPath(sortedName);
  if (!platform::takeModeAndOwner(sortedHost, original))
    return fail(report, inputName, "the sorted copy cannot take its mode: " + systemReason());
  errno = 0;
  switch (d.renameOver(sortedName, target)) {
    case platform::RenameResult::Done:
      break;
    case platform::RenameResult::OtherFileSystem: {
      // Copied beside it first, so that the rename there is still one step.
      std::string why;
      if (!replaceByCopy(sortedName, target, original, work, why)) return fail(report, inputName, why);
      break;
    }
    default:
      return fail(report, inputName, systemReason());
  }
  // The rename synced the folder already; asked again to know that it did.
  errno = 0;
  if (!d.syncFolder(target)) {
    report("KEYRANK: '" + inputName +
           "' is sorted, but its folder could not be flushed to the disk: " + systemReason() + "\n");
    return false;
  }
  if (original.links > 1) {
    report("KEYRANK: '" + inputName + "' had " + std::to_string(original.links) +
           " names (hard links); this name now holds the sorted lines, the other names keep the old order\n");
  }
  return true;
}

}  // namespace rw::sort
