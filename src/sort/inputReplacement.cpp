/*
 * Puts the sorted file in the input's place by a rename, so the input's name leads to either the
 * old content or the complete new one. The target is settled first, through a symbolic link if
 * there is one, and its status, taken before anything changes, supplies the mode, owner and link
 * count used later. A rename refused for crossing file systems falls back to a synced copy in the
 * target's folder, which is then renamed.
 */
#include "sort/inputReplacement.h"

#include <vector>

#include "platform/dos.h"
#include "platform/dosFile.h"
#include "platform/fileLock.h"
#include "platform/fileSystem.h"

namespace rw::sort {
namespace {

using platform::DosFile;
using platform::FileStatus;

// The message promises an unchanged file, so this may be called only while no rename has
// succeeded. It returns false so that callers can report and leave in one statement.
bool fail(const WorkFiles::Report& report, const std::string& inputName, const std::string& why) {
  report("KEYRANK: cannot replace '" + inputName + "' by its sorted copy: " + why +
         "; the file is unchanged\n");
  return false;
}

// sortedName copied into a new file beside target, which then takes
// target's place: the rename's result. Refused (why says why): the copy is
// gone again.
platform::RenameResult replaceByCopy(const std::string& sortedName, const std::string& target,
                                     const FileStatus& like, WorkFiles& work, std::string& why) {
  // The process number keeps two running sorts apart: process 4711 with a target in /data gives
  // /data/SRT4711.TMP.
  const std::string sibling =
      platform::folderOf(target) + "/SRT" + std::to_string(platform::currentProcessId()) + ".TMP";
  bool existed = false;
  platform::SystemError failure;
  auto out = work.create(sibling, existed, &failure);
  if (!out) {
    why = existed ? sibling + " is in the way" : failure.reason();
    return platform::RenameResult::Refused;
  }
  auto in = DosFile::open(sortedName, "rb", &failure);
  bool ok = in != nullptr;
  std::vector<char> block(std::size_t(1) << 20);
  while (ok) {
    // A read of 0 bytes means the end or an error, and only error() tells them apart; without that
    // check a truncated copy could replace the input.
    std::size_t got = in->read(block.data(), block.size());
    if (got == 0) {
      ok = !in->error();
      if (!ok) failure = in->lastError();
      break;
    }
    ok = out->write(block.data(), got) == got;
    if (!ok) failure = out->lastError();
  }
  if (!ok) why = failure.reason();
  if (ok && !out->sync()) {
    ok = false;
    why = out->lastError().reason();
  }
  // close() stands first so that it runs even after a failure; "&& ok" keeps the earlier reason
  // from being overwritten.
  if (!out->close() && ok) {
    ok = false;
    why = out->lastError().reason();
  }
  if (ok && !platform::takeModeAndOwner(sibling, like, &failure)) {
    ok = false;
    why = failure.reason();
  }
  platform::RenameResult r = platform::RenameResult::Refused;
  if (ok) r = platform::dos().renameOver(sibling, target);
  // DoneNotSynced counts as moved: the new content is already in place, so the sorted file goes
  // too.
  if (r != platform::RenameResult::Done && r != platform::RenameResult::DoneNotSynced) {
    if (ok) why = platform::dos().lastError().reason();
    platform::removePath(sibling);
    return platform::RenameResult::Refused;
  }
  platform::dos().remove(sortedName);
  return r;
}

}  // namespace

bool replaceInput(const std::string& sortedName, const std::string& inputName, WorkFiles& work,
                  const WorkFiles::Report& report) {
  auto& d = platform::dos();
  const std::string inputHost = d.hostPath(inputName);
  platform::SystemError failure;
  FileStatus named = platform::fileStatus(inputHost, false, &failure);
  if (!named.exists) return fail(report, inputName, failure.reason());
  // Through a link the file itself is replaced; the link stays as it was.
  std::string target = inputName;
  std::string targetHost = inputHost;
  if (named.symlink) {
    targetHost = platform::resolvedPath(inputHost, &failure);
    if (targetHost.empty())
      return fail(report, inputName, "its link cannot be followed: " + failure.reason());
    target = targetHost;
  }
  FileStatus original = platform::fileStatus(targetHost, true);
  if (!original.regular) return fail(report, inputName, "it is not a plain file");

  const std::string sortedHost = d.hostPath(sortedName);
  // Done before the rename, so the input's name never shows the new content with the wrong mode.
  if (!platform::takeModeAndOwner(sortedHost, original, &failure))
    return fail(report, inputName, "the sorted copy cannot take its mode: " + failure.reason());
  platform::RenameResult r = d.renameOver(sortedName, target);
  if (r == platform::RenameResult::OtherFileSystem) {
    // Copied beside it first, so that the rename there is still one step.
    std::string why;
    r = replaceByCopy(sortedName, target, original, work, why);
    if (r == platform::RenameResult::Refused) return fail(report, inputName, why);
  }
  if (r == platform::RenameResult::Refused) return fail(report, inputName, d.lastError().reason());
  if (r == platform::RenameResult::DoneNotSynced) {
    report("KEYRANK: '" + inputName +
           "' is sorted, but its folder could not be flushed to the disk: " + d.lastError().reason() + "\n");
    return false;
  }
  // The count predates the rename, which moves just one name: with 3 links, two keep the old
  // lines.
  if (original.links > 1) {
    report("KEYRANK: '" + inputName + "' had " + std::to_string(original.links) +
           " names (hard links); this name now holds the sorted lines, the other names keep the old order\n");
  }
  return true;
}

}  // namespace rw::sort
