// The person record file (<base>.GEN): one 24-field line per person.
#pragma once
#include <array>
#include <string>

#include "platform/dosFile.h"
#include "store/dataText.h"
#include "store/fileCache.h"
#include "store/handedText.h"
#include "store/personRecord.h"
#include "store/settings.h"
#include "store/spouseIndex.h"

namespace rw {

void clearPerson(PersonRecord& person);
// What the next line of a .GEN file held, read through the plain reader.
enum class PersonLine {
  end,         // the file has ended (a last number alone included)
  numberOnly,  // a line of one field: a number, or nothing, and no record
  record,      // a number (perhaps empty) and fields 2 to 24
};
struct PersonLineRead {
  PersonLine kind = PersonLine::end;
  bool lastLine = false;  // the file ended with this line
};
// The next line into person: its number and, for a record, fields 2 to 24
// up to the line's end (fields the line lacks are empty, extra ones are
// skipped). The names of person are cleared with its fields.
PersonLineRead readPersonLine(PersonRecord& person, platform::DosFile& file);
// The 24-field line of a person, without the newline.
std::string formatPersonLine(const PersonRecord& person);

// The whole-file writes of settings().personFile. line is a record without
// its line end. Neither touches a PersonFile's cache: hand what they wrote
// to it after (PersonFile::keepWrittenText).
// A new person: the line is added at the end (whole or not at all).
Outcome appendPersonRecord(const std::string& line, WrittenText* written = nullptr);
// A person on file: every line of the number goes and the line is written
// last, through GEN.TMP; every other line is kept as it was read. noFile
// when the file cannot be read (nothing is written then). current, when
// given and loaded, is the file's text already and is read instead of it.
Outcome replacePersonRecord(const std::string& number, const std::string& line,
                            WrittenText* written = nullptr, FileCache* current = nullptr);

// Owns the person cache over settings().personFile.
class PersonFile {
 public:
  int findPerson(PersonRecord& person, const std::string& number);
  int addImpliedSpouses(PersonRecord& person, const std::string& number);
  int loadPersonCache();
  // Releases the cache and any text a writer handed over: the next lookup
  // reads the file (another program may have changed it).
  void releasePersonCache();
  // After a writer of the file: the cache is released, and the next load
  // takes the text the writer wrote (as a fresh load would give it) in
  // place of a read, while the file is still the one written.
  void keepWrittenText(WrittenText& written);
  // For a writer that builds on the cache's text: releases the cache when
  // the file is no longer the one it holds.
  void checkCache();
  // checkCache, then the loaded cache, or null when the file cannot be cached.
  FileCache* loadedText();
  FileCache& cache() { return cache_; }

 private:
  FileCache cache_;
  HandedText handed_;
  SpouseIndex spouses_;  // built on the first implied-spouse lookup of a load, released with the cache
  // Built with a text handed over, while the save that wrote it runs, so
  // that the next lookup finds it ready.
  SpouseIndex handedSpouses_;
  bool takeHandedText();
};

}  // namespace rw
