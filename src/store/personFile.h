// The person record file (<base>.GEN): one 24-field line per person.
#pragma once
#include <array>
#include <string>

#include "platform/dosFile.h"
#include "store/dataText.h"
#include "store/fileCache.h"
#include "store/personRecord.h"
#include "store/settings.h"

namespace rw {

void clearPerson(PersonRecord& person);
// With the file just past a record's number field and its bar: fields 2 to
// 24 up to the line's end (fields the line lacks are empty, extra ones are
// skipped). Returns 10 after the line end, -1 at the end of the file.
int readPersonFields(PersonRecord& person, platform::DosFile& file);
// The 24-field line of a person, without the newline.
std::string formatPersonLine(const PersonRecord& person);

// The whole-file writes of settings().personFile. line is a record without
// its line end. Neither touches a PersonFile's cache; release it after.
// A new person: the line is added at the end (whole or not at all).
WriteStatus appendPersonRecord(const std::string& line);
// A person on file: every line of the number goes and the line is written
// last, through GEN.TMP; every other line is kept as it was read. noFile
// when the file cannot be read (nothing is written then).
WriteStatus replacePersonRecord(const std::string& number, const std::string& line);

// Owns the person cache over settings().personFile.
class PersonFile {
 public:
  int findPerson(PersonRecord& person, const std::string& number);
  int addImpliedSpouses(PersonRecord& person, const std::string& number);
  int loadPersonCache();
  void releasePersonCache();
  FileCache& cache() { return cache_; }

 private:
  FileCache cache_;
};

}  // namespace rw
