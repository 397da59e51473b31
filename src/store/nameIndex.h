// The name index (<base>.NAM): name|number|birth date|group per line.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "store/dataText.h"
#include "store/fileCache.h"
#include "store/handedText.h"
#include "store/nameLine.h"
#include "store/settings.h"

namespace rw {

int namesMatch(std::string_view pattern, std::string_view name);

// The whole-file rewrites of settings().nameFile, through NAME.TMP. Neither
// touches a NameIndex's cache: hand what they wrote to it after
// (NameIndex::keepWrittenText).
enum class LineEdit {
  keep,     // the line as it stood, byte for byte (written with a CR LF line end)
  rewrite,  // the entry as edit left it, as formatNameLine writes it
  drop,     // nothing
};
// edit sees every line (blank ones too) with its fields as read.
using NameLineEditor = std::function<LineEdit(NameEntry& entry, const NameLineRead& read)>;
Outcome rewriteNameIndex(const NameLineEditor& edit, WrittenText* written = nullptr);
// The same on the name index nameFile.
Outcome rewriteNameIndex(const std::string& nameFile, const NameLineEditor& edit,
                         WrittenText* written = nullptr);
// A saved person's birth date into every entry of number; each other entry
// is written as its four fields, blank lines stay.
Outcome setIndexBirthDate(const std::string& number, const std::string& birthDate,
                          WrittenText* written = nullptr);

// Owns the name cache over settings().nameFile and the values the lookups leave.
class NameIndex {
 public:
  void matchNameNumber(std::string& name, std::string& number);
  void resolveNamePattern(std::string& text);
  // Whether a record may be saved under number: 1 to 9999 in plain digits
  // (no leading zero), and
  // an entry of the index has it (a record under anything else is one
  // nobody can reach). Leaves entryBirthDate and entryGroup as a lookup does.
  bool isSavableNumber(const std::string& number);
  // Adds an entry under the next free number, set in number. done when
  // added (or name is empty: nothing to add, number untouched); otherwise
  // number is empty and the index is as it was: numbersTaken, a refusal of
  // the rewrite, or nameNotAdded.
  Outcome appendName(const std::string& name, std::string& number, const std::string& birthDate,
                     const std::string& group);
  // The highest number from 1 to 9999 in use plus one; past 9999 the lowest
  // free one; 0 when every number is taken.
  std::uint16_t nextPersonNumber();
  int loadNameCache();
  // Releases the cache and any text a writer handed over: the next lookup
  // reads the file (another program may have changed it).
  void releaseNameCache();
  // After a writer of the file: the cache is released, and the next load
  // takes the text the writer wrote (as a fresh load would give it) in
  // place of a read, while the file is still the one written.
  void keepWrittenText(WrittenText& written);
  FileCache& cache() { return cache_; }

  std::string entryBirthDate;  // 11
  std::string entryGroup;      // 1
  std::uint16_t lastAssignedNumber = 0;

 private:
  FileCache cache_;
  HandedText handed_;
  bool lastWasHighest_ = true;  // lastAssignedNumber + 1 is free too
  // The cache took a handed text without leaving the last entry's values,
  // which a load does: the next load leaves them.
  bool lastEntryPending_ = false;
  std::size_t lastEntryStart_ = 0;
  void takeLastEntry(std::size_t start);
  bool takeHandedText();
};

}  // namespace rw
