// A whole data file set in memory, read through the store's readers, and a
// new set written through temporary files: what a program that moves a set
// to or from another format needs (kinport).
#pragma once
#include <array>
#include <string>
#include <vector>

#include "store/addressBook.h"
#include "store/entryFiles.h"
#include "store/nameIndex.h"
#include "store/outcome.h"
#include "store/personFile.h"

namespace rw {

struct DataSet {
  std::array<std::string, kItemCount> itemHeading;
  std::string usaDateFormat;  // "Y" / "N" / empty
  std::string dataSetFlag;
  std::vector<NameEntry> names;         // .NAM order
  std::vector<PersonRecord> records;    // .GEN order; number set, names not filled
  std::vector<EntryBlock> biographies;  // .BIO order
  std::vector<EntryBlock> references;   // .REF order
  std::vector<AddressLine> addresses;   // .ADR order
  std::vector<std::string> bibliography;  // .BBL lines; a new set gets the file only with some
};

// The file names of the set with base name base: base + ".GEN" and so on.
struct DataSetNames {
  std::string base, personFile, nameFile, biographyFile, referenceFile, addressFile, settingsFile, logFile;
  std::string bibliographyFile;  // .BBL, the user's own text
};
DataSetNames dataSetNames(const std::string& base);

// Reads every file of the set; a missing .BIO, .REF or .ADR is an empty
// file, and so are a missing name index and person file of a set that has
// other files (a new set before its first save). noFile (error set) when
// the set has no file at all, or the name index or the person file is
// there and cannot be opened.
Outcome readDataSet(const DataSetNames& files, DataSet& set, std::string& error);

// Whether any file of the set already exists (a new set must not replace one).
bool dataSetExists(const DataSetNames& files);

// Writes set as a new data file set, whole or not at all: .NAM, .GEN,
// .BIO, .REF, .ADR, .DAT and the log (logText) are each prepared beside
// their places under their preparedName (through KINPORT.TMP), then put in
// place together under the set's journal. Values are kept inside their
// fields' sizes by the store's writers. Unless ok (error set then), a file
// could not be written: nothing of the set is left, only a finished
// KINPORT.TMP when the outcome keeps it.
Outcome writeNewDataSet(const DataSetNames& files, const DataSet& set, const std::string& logText,
                        std::string& error);

// A file of a new set, already in disk form (a restore's), and its name.
struct SetFileBytes {
  std::string name, bytes;
};
// Writes the files as a new data file set, whole or not at all, as
// writeNewDataSet does: each prepared under its preparedName, then all put
// in place together under the set's journal (titled title), the name index
// last. Unless ok (error set then), a file could not be written: none of
// them is left. The caller holds the set's lock and has found no such set.
Outcome writeNewSetFiles(const DataSetNames& files, const std::vector<SetFileBytes>& newFiles,
                         const std::string& title, std::string& error);

// The journal title of an import, followed by the new set's base name.
inline constexpr const char* kImportTitle = "IMPORT OF ";

// What an import that did not finish left of the set: its journal and the
// files already in place, and the prepared files. Empty when nothing.
std::vector<std::string> unfinishedImportFiles(const DataSetNames& files);
// Removes all of that (every such file was made by that import).
void removeUnfinishedImport(const DataSetNames& files);

// A text file written whole through a temporary file (a log, an export):
// no partial file is left under dosName. Unless ok (error set then), not
// written. With binary the bytes are written as they are (no line ends made).
Outcome writeWholeFile(const std::string& dosName, const std::string& text, std::string& error,
                       bool binary = false);

// For each line of a data file, how many '|'-separated fields it holds
// (an empty last line without a line end is not counted). noFile when it
// cannot be opened.
Outcome lineFieldCounts(const std::string& dosName, std::vector<int>& counts);

}  // namespace rw
