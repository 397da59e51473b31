// The person record file (<base>.GEN): one 24-field line per person.
#pragma once
#include <array>
#include <string>

#include "platform/dosFile.h"
#include "store/dataText.h"
#include "store/fileCache.h"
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
  SpouseIndex spouses_;  // built on the first implied-spouse lookup of a load, released with the cache
};

}  // namespace rw
