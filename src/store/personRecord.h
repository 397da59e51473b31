// A person as a .GEN record holds them, with the names the form shows.
#pragma once
#include <array>
#include <string>

#include "store/fieldLimits.h"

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
  std::array<std::string, kSpouseSlots> spouseNumber, spouseName;     // 5, 30
  std::array<std::string, kSpouseSlots> marriagePlace, marriageDate;  // 24, 11
  std::array<std::string, kItemCount> item;                           // 31
};

}  // namespace rw
