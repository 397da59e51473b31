// The name index (<base>.NAM): name|number|birth date|group per line.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "store/fileCache.h"
#include "store/settings.h"

namespace rw {

struct NameEntry {
  std::string name;       // 30
  std::string number;     // 5
  std::string birthDate;  // 11
  std::string group;      // 1
};

int namesMatch(std::string_view pattern, std::string_view name);

// Owns the name cache over settings().nameFile and the values the lookups leave.
class NameIndex {
 public:
  void matchNameNumber(std::string& name, std::string& number);
  void resolveNamePattern(std::string& text);
  int appendName(const std::string& name, std::string& number, const std::string& birthDate,
                 const std::string& group);
  std::uint16_t nextPersonNumber();
  int loadNameCache();
  void releaseNameCache();
  FileCache& cache() { return cache_; }

  std::string entryBirthDate;  // 11
  std::string entryGroup;      // 1
  std::uint16_t lastAssignedNumber = 0;
  // The owning program's change count, raised by appendName (may be null).
  std::uint16_t* changeCount = nullptr;

 private:
  FileCache cache_;
};

}  // namespace rw
