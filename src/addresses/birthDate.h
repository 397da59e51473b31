// A person's stored birth date (free text) read as a calendar date, as far
// as it goes: for the birthday list and the vCard BDAY.
#pragma once
#include <string>
#include <string_view>

namespace rw::addresses {

struct BirthDate {
  int year = 0, month = 0, day = 0;  // 0: not known
  // Said as a plain date: no ABT, BEF, AFT, EST, CAL and no range.
  bool plain = false;
};

// Through the set's one date reader; all 0 when the text is not a date.
BirthDate birthDate(std::string_view stored, bool usaFormat);
// The vCard form (RFC 6350 date): 18210203, 1821-02 or 1821. Empty for a
// date that is not plain.
std::string vcardDate(const BirthDate& d);

}  // namespace rw::addresses
