/*
 * Holds the checks and the locking that jobs on a set share. Names are judged before anything is
 * written, and the set's lock is taken before a change left half done is finished. Refusals come
 * back as text for the caller to show.
 */
#include "interchange/setJobStart.h"

#include "platform/dos.h"
#include "platform/fileSystem.h"
#include "store/changeJournal.h"
#include "store/packageFiles.h"
#include "telling/outcomeTeller.h"

namespace rw::interchange {

// name and upperName must be different strings, since clearing the one would empty the other.
// Eight characters pass and nine do not; after a false return upperName may hold part of the name.
bool plainBaseName(const std::string& name, std::string& upperName) {
  if (name.empty() || name.size() > 8) return false;
  upperName.clear();
  for (char c : name) {
    const bool ok =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!ok) return false;
    upperName.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
  }
  return true;
}

std::string outputRefusal(const DataSetNames& files, const std::string& name, const OutputKind& kind) {
  const std::string host = platform::dos().hostPath(name);
  const platform::FileStatus target = platform::fileStatus(host);
  const std::string nothing =
      std::string("; nothing was written. Give the ") + kind.what + " a name of its own";
  if (!target.exists) {
    // A new file of such a name would be taken for one: a lock, a set's file.
    if (const PackageFile named = packageFileByName(name))
      return name + " is named as one of ROOTWEAVE's own files, " + named.what + nothing;
    return {};
  }
  const std::string setFolder = platform::folderOf(platform::dos().hostPath(files.nameFile));
  // Asked before isEarlier, so that one of the package's files is refused whatever its first bytes
  // look like.
  if (const PackageFile own = packageFileAt(host, {setFolder}))
    return name + " is one of ROOTWEAVE's own files, " + own.what + nothing;
  if (target.directory) return name + " is a folder" + nothing;
  // Reading a pipe's first line to see whether it is an earlier output would
  // wait for a writer that may never come.
  if (!target.regular) return name + " is not a plain file (a pipe or a device)" + nothing;
  if (!kind.isEarlier(name)) return name + " is not a " + kind.what + " (" + kind.notOurs + ")" + nothing;
  return {};
}

std::string finishLeftChange(const Settings& s) {
  const FinishedChange finished = finishInterruptedChange(s);
  tellOutcome(finished.told);
  const std::string line = finished.message();
  // The line end is added only to a real line, so callers can put the result before their own
  // message untested.
  return line.empty() ? line : line + "\n";
}

SetLockAtStart lockSetAtStart(const std::string& base) {
  SetLockAtStart result;
  Settings s;
  s.baseName = base;
  deriveFileNames(s);
  result.lock = lockDataSet(s);
  result.held = result.lock.held();
  if (!result.held) {
    result.refusal = result.lock.refusal();
    return result;
  }
  // Only under the lock: without it, a change another program is still making could be taken for
  // one left behind. The lock travels in the result, so the caller must keep that until its job is
  // done.
  result.finished = finishLeftChange(s);
  return result;
}

}  // namespace rw::interchange
