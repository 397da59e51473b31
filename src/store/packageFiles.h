// Which files belong to the package: the data files of every set, the
// sets' settings and locks, the configuration, the temporary files that
// may hold text not yet in place, the help files and the instructions.
// A writer that takes a file name from the user (an export, a printout)
// asks here before it writes, so that nothing it makes can land on one.
//
// A file is compared by what it is (device and inode), not by how it is
// spelt: another case, a path through "..", a symbolic link or a second
// hard link to a data file is the data file.
#pragma once
#include <string>
#include <vector>

namespace rw {

enum class PackageFileKind {
  None,
  DataFile,         // .GEN .NAM .BIO .REF .ADR .BBL of a set
  SetSettings,      // <base>.DAT
  ImportLog,        // <base>.LOG beside a set
  Lock,             // <base>.LCK, TMPFILES.LCK, SORT.LCK
  Journal,          // <base>.JNL, KINCFG.JNL
  PreparedFile,     // SAMPLE.GE$, KINCFG.DA$: a replacement not yet in place
  Configuration,    // KINCFG.DAT
  TemporaryFile,    // GEN.TMP, NAME.TMP, ...
  HelpFile,         // *.HLP
  InstructionFile,  // INSTRUCT.DOC and its pictures
};

struct PackageFile {
  PackageFileKind kind = PackageFileKind::None;
  std::string name;  // the file's own name in its folder, as on disk
  // What the file is, for the user: "the name index of the data file set
  // SAMPLE", "the configuration", "a help file".
  std::string what;
  explicit operator bool() const { return kind != PackageFileKind::None; }
};

// The package file that hostPath is (following links), or None when it is
// none of them or nothing is there. Looked for in the folder that holds
// the file, the current folder, every mapped drive and the installed
// share folder, and in the host folders alsoIn (those of a set that a
// writer works on elsewhere).
PackageFile packageFileAt(const std::string& hostPath, const std::vector<std::string>& alsoIn = {});

// The package file that its name alone makes a file of the package, in
// any folder ("OTHER.GEN", "kincfg.dat"), or None.
PackageFile packageFileByName(const std::string& fileName);

}  // namespace rw
