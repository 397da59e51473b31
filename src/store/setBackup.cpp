/*
 * Packs a data file set and the configuration into one zip archive, and puts such an archive back
 * as a set under a base name the caller gives. A restore takes two calls: readSetBackup checks the
 * archive and fills a SetBackup in memory, then restoreSetBackup writes that out. Both sides share
 * kSetExtensions, so what the writer stores is what the reader accepts. Failures come back as an
 * Outcome or false, with the reason in error.
 */
#include "store/setBackup.h"

#include <cstdio>

#include "platform/dos.h"
#include "store/dataText.h"
#include "store/settings.h"

namespace rw {
namespace {

constexpr const char* kRestoreTitle = "RESTORE OF ";
// The extensions of a set's files in a backup, in the order they are stored.
constexpr const char* kSetExtensions[] = {".NAM", ".GEN", ".BIO", ".REF", ".ADR", ".DAT", ".BBL"};

std::string withoutFolder(const std::string& name) {
  // The colon counts as a separator too, so "B:FAMILY.GEN" gives "FAMILY.GEN".
  const std::size_t cut = name.find_last_of("\\/:");
  return cut == std::string::npos ? name : name.substr(cut + 1);
}

std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// A DOS 8.3 name in upper case: 1 to 8 letters, digits, '_' or '-', a dot, 1 to 3 more.
bool plainDosName(const std::string& name) {
  // This finds the first dot. A second one fails the character test below, so "A.B.C" is refused
  // although its lengths pass.
  const std::size_t dot = name.find('.');
  if (dot == std::string::npos || dot == 0 || dot > 8 || name.size() - dot - 1 < 1 ||
      name.size() - dot - 1 > 3)
    return false;
  for (std::size_t k = 0; k < name.size(); ++k) {
    const char c = name[k];
    if (k == dot) continue;
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-')) return false;
  }
  return true;
}

std::string fileOfSet(const DataSetNames& files, const char* extension) { return files.base + extension; }

// The configuration with its first line, the current set, naming base.
std::string configNaming(const std::string& config, const std::string& base) {
  // The rest is kept from the line end itself, so the file's own kind of line end stays:
  // "SAMPLE\r\n1\r\n" with base "b:new" becomes "B:NEW\r\n1\r\n".
  const std::size_t end = config.find_first_of("\r\n");
  return upper(base) + (end == std::string::npos ? std::string("\r\n") : config.substr(end));
}

}  // namespace

std::string defaultBackupName(const std::string& base, platform::CalendarDate day) {
  std::string letters;
  // Characters other than letters and digits are passed over, so "A-1" gives "A1"; a base with
  // fewer than two usable ones gives a shorter name.
  for (char c : upper(withoutFolder(base)))
    if (letters.size() < 2 && ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) letters.push_back(c);
  char digits[16];
  std::snprintf(digits, sizeof digits, "%02d%02d%02d", day.year % 100, day.month % 100, day.day % 100);
  return letters + digits + ".ZIP";
}

Outcome writeSetBackup(const DataSetNames& files, const std::string& zipName, platform::CalendarDate day,
                       std::vector<std::string>& stored, std::string& error) {
  stored.clear();
  std::vector<ArchiveMember> members;
  auto& d = platform::dos();
  for (const char* ext : kSetExtensions) {
    const std::string name = fileOfSet(files, ext);
    if (!d.exists(name)) continue;
    // Upper case without drive or folder is the only form plainDosName lets back in on a restore.
    ArchiveMember m{upper(withoutFolder(name)), {}};
    // A file that is there but cannot be read ends the backup, so that no archive silently lacks
    // it.
    if (!readWholeFile(name, m.bytes)) {
      error = "cannot read " + name;
      return {Happened::noFile, name};
    }
    members.push_back(std::move(m));
  }
  // .NAM comes first in kSetExtensions, so the front member is the name index exactly when that
  // file was found. Changing that order breaks this test.
  if (members.empty() || members.front().name != upper(withoutFolder(files.nameFile))) {
    error = "there is no data file set " + files.base + " (no " + files.nameFile + ")";
    return {Happened::noFile, files.nameFile};
  }
  const std::string config = configFileName();
  if (d.exists(config)) {
    ArchiveMember m{kBackupConfigName, {}};
    if (!readWholeFile(config, m.bytes)) {
      error = "cannot read " + config;
      return {Happened::noFile, config};
    }
    members.push_back(std::move(m));
  }
  std::string archive;
  if (!makeZipArchive(members, day, archive, error)) {
    error = "cannot make the archive: " + error;
    return {Happened::notWritten, zipName};
  }
  Outcome written = writeWholeFile(zipName, archive, error, true);
  // Filled only once the archive is written; after a failure stored stays empty.
  if (written)
    for (const ArchiveMember& m : members) stored.push_back(m.name);
  return written;
}

bool readSetBackup(const std::string& zipName, SetBackup& backup, std::string& error) {
  // A false return can leave this partly filled, so backup is for use only after true.
  backup = SetBackup{};
  std::string bytes;
  if (!readWholeFile(zipName, bytes)) {
    error = "cannot read " + zipName;
    return false;
  }
  std::vector<ArchiveMember> members;
  if (!readZipArchive(bytes, members, error)) {
    error = zipName + " cannot be restored: " + error;
    return false;
  }
  auto notOurs = [&](const std::string& why) {
    error = zipName + " is not a backup of a data file set: " + why;
    return false;
  };
  bool names = false, persons = false;
  for (ArchiveMember& m : members) {
    // Tested before the set's names: KINCFG.DAT would otherwise pass as the .DAT file of a set
    // called KINCFG.
    if (m.name == kBackupConfigName) {
      if (backup.hasConfig) return notOurs("it holds KINCFG.DAT twice");
      backup.config = std::move(m.bytes);
      backup.hasConfig = true;
      continue;
    }
    if (!plainDosName(m.name))
      return notOurs("it holds " + m.name + ", which is no DOS name of a set's file");
    const std::size_t dot = m.name.find('.');
    const std::string base = m.name.substr(0, dot), ext = m.name.substr(dot);
    bool known = false;
    for (const char* e : kSetExtensions) known = known || ext == e;
    if (!known) return notOurs("it holds " + m.name + ", which is no file of a set");
    // The first set file fixes the base, which plainDosName has ensured is not empty; every later
    // one must match it.
    if (backup.base.empty()) backup.base = base;
    if (base != backup.base) return notOurs("it holds files of two sets, " + backup.base + " and " + base);
    for (const ArchiveMember& seen : backup.setFiles)
      if (seen.name == m.name) return notOurs("it holds " + m.name + " twice");
    names = names || ext == ".NAM";
    persons = persons || ext == ".GEN";
    backup.setFiles.push_back(std::move(m));
  }
  if (!names || !persons) return notOurs("it lacks the name index (.NAM) or the person file (.GEN)");
  return true;
}

Outcome restoreSetBackup(const SetBackup& backup, const DataSetNames& target, RestoredSet& restored,
                         std::string& error) {
  restored = RestoredSet{};
  auto& d = platform::dos();
  std::vector<SetFileBytes> files;
  // Every extension is tried, not just those in the backup: a leftover .ADR would otherwise become
  // part of the restored set.
  for (const char* ext : kSetExtensions) {
    if (d.exists(fileOfSet(target, ext))) {
      error = "a data file set " + target.base + " is already here (" + fileOfSet(target, ext) +
              "); nothing was restored. Restore it under a new name";
      return {Happened::notCreated, fileOfSet(target, ext)};
    }
  }
  // The find relies on the dot that readSetBackup checked: SAMPLE.GEN restored to B:FAMILY becomes
  // B:FAMILY.GEN.
  for (const ArchiveMember& m : backup.setFiles)
    files.push_back({target.base + m.name.substr(m.name.find('.')), m.bytes});
  Outcome written = writeNewSetFiles(target, files, kRestoreTitle + target.base, error);
  if (!written) {
    error += "; nothing was restored";
    return written;
  }
  for (const SetFileBytes& f : files) restored.files.push_back(f.name);
  const std::string config = configFileName();
  // The configuration comes after the set, so it never names a set that failed to arrive. If
  // writing it fails, the set stays in place and configWritten tells the caller.
  if (backup.hasConfig && !d.exists(config)) {
    std::string why;
    Outcome configWritten = writeWholeFile(config, configNaming(backup.config, target.base), why, true);
    restored.configWritten = configWritten.ok();
    written.keep(std::move(configWritten));
  }
  return written;
}

}  // namespace rw
