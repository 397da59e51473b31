// Small families built in memory for the report tests: a person is a .GEN
// record and a name entry, given by number, with only what a case needs.
#pragma once
#include <initializer_list>
#include <string>
#include <utility>

#include "reports/dateReckoning.h"
#include "reports/familyModel.h"
#include "reports/reportOptions.h"

namespace rw::reports::test {

struct Someone {
  int number;
  std::string name;
  std::string birth = {}, death = {};
  int father = 0, mother = 0;
  std::initializer_list<std::pair<int, std::string>> spouses = {};  // number, marriage date
};

class FamilyFixture {
 public:
  FamilyFixture& add(const Someone& p) {
    NameEntry e;
    e.name = p.name;
    e.number = std::to_string(p.number);
    e.birthDate = p.birth;
    set_.names.push_back(e);
    PersonRecord r;
    r.number = e.number;
    r.birthDate = p.birth;
    r.deathDate = p.death;
    if (p.father) r.fatherNumber = std::to_string(p.father);
    if (p.mother) r.motherNumber = std::to_string(p.mother);
    std::size_t s = 0;
    for (const auto& [spouse, date] : p.spouses) {
      r.spouseNumber[s] = std::to_string(spouse);
      r.marriageDate[s++] = date;
    }
    set_.records.push_back(r);
    return *this;
  }
  // A name with no record.
  FamilyFixture& nameOnly(int number, const std::string& name) {
    NameEntry e;
    e.name = name;
    e.number = std::to_string(number);
    set_.names.push_back(e);
    return *this;
  }
  DataSet& set() { return set_; }
  Family family() const { return Family(set_); }

 private:
  DataSet set_;
};

inline long day(int y, int m, int d) { return dayNumber(y, m, d); }

inline ReportOptions optionsFor(ReportKind kind, int person = 0, long today = day(2027, 1, 3)) {
  ReportOptions o;
  o.kind = kind;
  o.person = person;
  o.today = today;
  return o;
}

}  // namespace rw::reports::test
