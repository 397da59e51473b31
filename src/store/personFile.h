// The person record file (<base>.GEN): one 24-field line per person.
#pragma once
#include <array>
#include <string>

#include "platform/dosFile.h"
#include "store/fileCache.h"
#include "store/settings.h"

namespace rw {

struct PersonRecord {
  std::string number;                                      // 5
  std::string name;                                        // 30
  std::string birthDate;                                   // 11
  std::string birthPlace;                                  // 24
  std::string deathDate;                                   // 11
  std::string deathPlace;                                  // 24
  std::string fatherNumber, fatherName;                    // 5, 30
  std::string motherNumber, motherName;                    // 5, 30
  std::array<std::string, 4> spouseNumber, spouseName;     // 5, 30
  std::array<std::string, 4> marriagePlace, marriageDate;  // 24, 11
  std::array<std::string, 5> item;                         // 31
};

// Field limits (characters, without the terminator).
inline constexpr int kNumberLen = 5, kNameLen = 30, kDateLen = 11, kPlaceLen = 24, kItemLen = 31;

void clearPerson(PersonRecord& person);
// With the file just past a record's number field: fields 2 to 24, then the
// rest of the line skipped. Returns the last delimiter (10) or -1.
int readPersonFields(PersonRecord& person, platform::DosFile& file);
// The 24-field line of a person, without the newline.
std::string formatPersonLine(const PersonRecord& person);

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
