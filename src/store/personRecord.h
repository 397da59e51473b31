// A person as a .GEN record holds them, with the names the form shows.
#pragma once
#include <array>
#include <string>

#include "store/fieldLimits.h"

namespace rw {

// Each value holds at most its field's characters (store/fieldLimits.h).
struct PersonRecord {
  std::string number;                                                 // kNumberLen
  std::string name;                                                   // kNameLen
  std::string birthDate;                                              // kDateLen
  std::string birthPlace;                                             // kPlaceLen
  std::string deathDate;                                              // kDateLen
  std::string deathPlace;                                             // kPlaceLen
  std::string fatherNumber, fatherName;                               // kNumberLen, kNameLen
  std::string motherNumber, motherName;                               // kNumberLen, kNameLen
  std::array<std::string, kSpouseSlots> spouseNumber, spouseName;     // kNumberLen, kNameLen
  std::array<std::string, kSpouseSlots> marriagePlace, marriageDate;  // kPlaceLen, kDateLen
  std::array<std::string, kItemCount> item;                           // kItemLen
};

}  // namespace rw
