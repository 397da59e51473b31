/*
 * Tells whether a file is one of the package's, in two stages. A name is first sorted into a kind
 * by fixed names, then by extension. The lookup by path goes on from there: it lists each folder
 * the package may use, classifies the names found and compares those that have a kind with the
 * target's device and inode. The lookup by name stops after the first stage, so it needs no file
 * on disk.
 */
#include "store/packageFiles.h"

#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "platform/console.h"
#include "platform/dos.h"
#include "platform/fileSystem.h"
#include "store/dataSetLock.h"

namespace rw {
namespace {

using platform::upperDosName;

struct SetFileKind {
  const char* extension;
  PackageFileKind kind;
  const char* what;
};

// Extensions stand in upper case because they are compared with an upper-cased name. Their first
// two letters must stay distinct, since a prepared file such as SAMPLE.GE$ is traced to its row by
// those alone.
constexpr SetFileKind kSetFiles[] = {
    {"GEN", PackageFileKind::DataFile, "the person file"},
    {"NAM", PackageFileKind::DataFile, "the name index"},
    {"BIO", PackageFileKind::DataFile, "the biographies"},
    {"REF", PackageFileKind::DataFile, "the references"},
    {"ADR", PackageFileKind::DataFile, "the address book"},
    {"BBL", PackageFileKind::DataFile, "the bibliography"},
    {"DAT", PackageFileKind::SetSettings, "the item headings"},
    {"LCK", PackageFileKind::Lock, "the lock"},
    {"JNL", PackageFileKind::Journal, "the journal of an unfinished change"},
};

// The package's fixed work files: each may hold a new text that could not
// be put in place, which the user was told to look for there.
constexpr const char* kTemporaryFiles[] = {"GEN.TMP",      "NAME.TMP",    "GEN1.TMP",    "DELETE1.TMP",
                                           "EDIT.TMP",     "EDIT1.TMP",   "KINPORT.TMP", "SORT.TMP",
                                           "KINPRINT.TMP", "KINBOOK.TMP", "ADDRESS.TMP"};
constexpr const char* kPictures[] = {"FAMTREE.PCX", "PERSFORM.PCX"};

PackageFile made(PackageFileKind kind, std::string name, std::string what) {
  PackageFile f;
  f.kind = kind;
  f.name = std::move(name);
  f.what = std::move(what);
  return f;
}

// Splits at the last dot: A.B.GEN gives A.B and GEN. A name without a dot, or with its only dot in
// front, has no base and gives nothing.
std::optional<std::pair<std::string, std::string>> baseAndExtension(const std::string& upperName) {
  const std::size_t dot = upperName.rfind('.');
  if (dot == std::string::npos || dot == 0) return std::nullopt;
  return std::make_pair(upperName.substr(0, dot), upperName.substr(dot + 1));
}

// The order matters: fixed names come before extensions, or KINCFG.DAT would pass for the item
// headings of a set named KINCFG. Only the comparison uses upper case; the result keeps fileName
// as it was given. setsHere holds upper-case bases and matters only for the LOG test.
PackageFile classifyName(const std::string& fileName, const std::set<std::string>& setsHere) {
  const std::string name = upperDosName(fileName);
  if (name == "KINCFG.DAT")
    return made(PackageFileKind::Configuration, fileName, "the configuration (KINCFG.DAT)");
  if (name == "KINCFG.JNL")
    return made(PackageFileKind::Journal, fileName, "the journal of an unfinished setup save");
  if (name == "KINCFG.DA$")
    return made(PackageFileKind::PreparedFile, fileName, "a file prepared to replace the configuration");
  if (name == kFolderLockName)
    return made(PackageFileKind::Lock, fileName, "the lock of the folder's temporary files");
  if (name == "SORT.LCK") return made(PackageFileKind::Lock, fileName, "the lock of the sort's work files");
  if (name == "INSTRUCT.DOC") return made(PackageFileKind::InstructionFile, fileName, "the instructions");
  for (const char* p : kPictures)
    if (name == p) return made(PackageFileKind::InstructionFile, fileName, "a picture of the instructions");
  for (const char* t : kTemporaryFiles)
    if (name == t)
      return made(PackageFileKind::TemporaryFile, fileName,
                  "a temporary file of ROOTWEAVE, which may hold text not yet saved");
  const auto parts = baseAndExtension(name);
  if (!parts) return {};
  const auto& [base, extension] = *parts;
  if (extension == "HLP") return made(PackageFileKind::HelpFile, fileName, "a help file");
  for (const SetFileKind& k : kSetFiles)
    if (extension == k.extension)
      return made(k.kind, fileName, std::string(k.what) + " of the data file set " + base);
  // A file made to take a set file's place (SAMPLE.GE$), which an
  // unfinished change may still need.
  for (const SetFileKind& k : kSetFiles)
    if (extension.size() == 3 && extension[2] == '$' && extension.compare(0, 2, k.extension, 2) == 0)
      return made(PackageFileKind::PreparedFile, fileName,
                  "a file prepared to replace " + std::string(k.what) + " of the data file set " + base);
  // The extension alone is not enough here: SAMPLE.LOG counts only when setsHere has SAMPLE.
  if (extension == "LOG" && setsHere.count(base))
    return made(PackageFileKind::ImportLog, fileName, "the import log of the data file set " + base);
  return {};
}

// The folders where the package keeps files that a path could reach.
std::vector<std::string> foldersToSearch(const std::string& hostPath,
                                         const std::vector<std::string>& alsoIn) {
  std::vector<std::string> folders = alsoIn;
  folders.push_back(platform::folderOf(hostPath));
  // A link may sit in a folder that has no package file. If out.txt points to SAMPLE.GEN
  // elsewhere, only the folder of the resolved path lists the name that classifies.
  const std::string real = platform::resolvedPath(hostPath);
  if (!real.empty()) folders.push_back(platform::folderOf(real));
  auto& d = platform::dos();
  for (char letter = 'A'; letter <= 'Z'; ++letter)
    if (auto dir = d.driveDirectory(letter)) folders.push_back(*dir);
  folders.push_back(platform::shareDirectory());
  return folders;
}

// Inode numbers are unique only within one device, so both must agree, and they mean nothing
// unless both files exist.
bool sameFile(const platform::FileStatus& a, const platform::FileStatus& b) {
  return a.exists && b.exists && a.device == b.device && a.inode == b.inode;
}

}  // namespace

PackageFile packageFileByName(const std::string& fileName) {
  // The colon counts as a separator too, so A:OTHER.GEN is judged as OTHER.GEN.
  const std::size_t slash = fileName.find_last_of("/\\:");
  // No folder is looked at, so the set list is empty and a .LOG name is never reported as an
  // import log.
  return classifyName(slash == std::string::npos ? fileName : fileName.substr(slash + 1), {});
}

PackageFile packageFileAt(const std::string& hostPath, const std::vector<std::string>& alsoIn) {
  const platform::FileStatus target = platform::fileStatus(hostPath);
  // A file yet to be created gives None here, even under a name like SAMPLE.GEN; packageFileByName
  // can still recognise that name.
  if (!target.exists) return {};
  std::set<std::string> searched;
  for (const std::string& folder : foldersToSearch(hostPath, alsoIn)) {
    const std::string canonical = platform::canonicalPath(folder);
    // The folder list can name one folder several times, for example as the file's own and as a
    // mapped drive. Each canonical path is searched once, and one that cannot be resolved is
    // skipped.
    if (canonical.empty() || !searched.insert(canonical).second) continue;
    const std::vector<std::string> names = platform::folderEntries(canonical);
    // A set is there when its name index or person file is.
    std::set<std::string> sets;
    // All bases are gathered before any name is classified, since SAMPLE.LOG may be listed ahead
    // of SAMPLE.NAM.
    for (const std::string& n : names)
      if (auto parts = baseAndExtension(upperDosName(n));
          parts && (parts->second == "NAM" || parts->second == "GEN"))
        sets.insert(parts->first);
    for (const std::string& n : names) {
      PackageFile f = classifyName(n, sets);
      // The status is read only for names that have a kind. The first match wins, so with hard
      // links under two package names the folder and listing order decide which is reported.
      if (f && sameFile(platform::fileStatus(canonical + "/" + n), target)) return f;
    }
  }
  return {};
}

}  // namespace rw
