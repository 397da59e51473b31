/*
 * Builds one table of people from a data file set and links them into a family. People stand in
 * people_ in the order their numbers first turn up, and byNumber_ maps a number to its index
 * there. The constructor's passes lean on each other: names, records, the links a record states,
 * then children, marriages told by one side only, sex, and last entries and addresses. People hold
 * pointers into set_, so set_ must not change afterwards.
 */
#include "reports/familyModel.h"

#include <algorithm>

namespace rw::reports {

// Five digits at most keep n at 99999 or below. Leading zeros are accepted, so "00012" gives 12,
// while "0" and "00000" come out as 0 like unreadable text.
int personNumber(const std::string& text) {
  if (text.empty() || text.size() > 5) return 0;
  int n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n;
}

// The size taken before the new element goes in is that element's index. The reference holds only
// until the next call that adds someone, since people_ may then move.
Person& Family::personFor(int number) {
  auto [it, fresh] = byNumber_.emplace(number, people_.size());
  if (fresh) {
    people_.emplace_back();
    people_.back().number = number;
  }
  return people_[it->second];
}

// Empty text is a plain absence and is not noted; other text that gives 0 goes to unreadable_.
int Family::numberOf(const std::string& text, const char* where) {
  if (text.empty()) return 0;
  const int n = personNumber(text);
  if (n == 0) unreadable_.push_back(std::string(where) + " \"" + text + "\"");
  return n;
}

Family::Family(DataSet set) : set_(std::move(set)) {
  const bool usa = usaDates();
  people_.reserve(set_.names.size() + 1);
  for (const NameEntry& e : set_.names) {
    const int n = numberOf(e.number, "name index number");
    if (n == 0) continue;
    Person& p = personFor(n);
    if (p.name.empty()) p.name = e.name;  // a second entry of a number is not the person's name
  }
  // A second record of a number is passed over, as the lookups by number
  // take one of them; the set check reports it.
  for (const PersonRecord& r : set_.records) {
    const int n = numberOf(r.number, "record number");
    if (n == 0) continue;
    Person& p = personFor(n);
    if (p.record) continue;
    p.record = &r;
    p.birth = readStoredDate(r.birthDate, usa);
    p.death = readStoredDate(r.deathDate, usa);
  }
  // Parents, marriages and children, in .GEN order. Indexes, not
  // references: personFor may grow people_.
  for (const PersonRecord& r : set_.records) {
    // personNumber, not numberOf: the pass above has already noted an unreadable number. It also
    // gave each readable one an entry, so find cannot return null here.
    const int n = personNumber(r.number);
    if (n == 0 || find(n)->record != &r) continue;
    const int father = numberOf(r.fatherNumber, ("father of " + r.number).c_str());
    const int mother = numberOf(r.motherNumber, ("mother of " + r.number).c_str());
    if (father) personFor(father);
    if (mother) personFor(mother);
    std::vector<Marriage> own;
    for (std::size_t s = 0; s < 4; ++s) {
      const int spouse = numberOf(r.spouseNumber[s], ("spouse of " + r.number).c_str());
      if (spouse == 0) continue;
      personFor(spouse);
      own.push_back({spouse, r.marriagePlace[s], r.marriageDate[s]});
    }
    Person& p = people_[byNumber_[n]];
    p.father = father == n ? 0 : father;  // his own parent: not followed
    p.mother = mother == n ? 0 : mother;
    p.marriages = std::move(own);
  }
  for (const PersonRecord& r : set_.records) {
    const int n = personNumber(r.number);
    if (n == 0 || find(n)->record != &r) continue;
    const Person& child = people_[byNumber_[n]];
    const int father = child.father, mother = child.mother;
    if (father) {
      Person& f = people_[byNumber_[father]];
      f.children.push_back(n);
      f.sex = Sex::male;
    }
    // A record with the same number as father and mother gives that person the child once. Being a
    // father outweighs being a mother, whichever record comes first.
    if (mother && mother != father) {
      Person& m = people_[byNumber_[mother]];
      m.children.push_back(n);
      if (m.sex == Sex::unknown) m.sex = Sex::female;
    }
  }
  // Marriages that only the spouse's record names.
  for (Person& p : people_) {
    for (const Marriage& m : std::vector<Marriage>(p.marriages)) {
      if (m.spouse == p.number) continue;
      Person& s = people_[byNumber_[m.spouse]];
      // Say 5's record names 9 and 9's names nobody: 9 gets a marriage to 5 with the same place
      // and date. When the loop is at 9, 5 already lists 9, so nothing is added back.
      const bool known = std::any_of(s.marriages.begin(), s.marriages.end(),
                                     [&](const Marriage& x) { return x.spouse == p.number; });
      if (!known) s.marriages.push_back({p.number, m.place, m.date});
    }
  }
  // Sex from a spouse when the person is nobody's parent.
  for (Person& p : people_) {
    if (p.sex != Sex::unknown) continue;
    for (const Marriage& m : p.marriages) {
      const Sex s = people_[byNumber_[m.spouse]].sex;
      if (s != Sex::unknown) {
        p.sex = s == Sex::male ? Sex::female : Sex::male;
        break;
      }
    }
  }
  // count comes first because operator[] would add a missing number with index 0, the first
  // person. Entries of a number that no name, record, parent or spouse brought in are left out.
  for (const EntryBlock& b : set_.biographies)
    if (const int n = personNumber(b.number); n && byNumber_.count(n)) people_[byNumber_[n]].biographies.push_back(&b);
  for (const EntryBlock& b : set_.references)
    if (const int n = personNumber(b.number); n && byNumber_.count(n)) people_[byNumber_[n]].references.push_back(&b);
  for (const AddressLine& a : set_.addresses)
    if (const int n = personNumber(a.number); n && byNumber_.count(n)) people_[byNumber_[n]].addresses.push_back(&a);
}

const Person* Family::find(int number) const {
  auto it = byNumber_.find(number);
  return it == byNumber_.end() ? nullptr : &people_[it->second];
}

std::string Family::nameOf(int number) const {
  const Person* p = find(number);
  return p && !p->name.empty() ? p->name : std::string("(no name)");
}

std::string Family::label(int number) const { return nameOf(number) + " (#" + std::to_string(number) + ")"; }

std::vector<int> Family::parentsOf(int number) const {
  std::vector<int> out;
  if (const Person* p = find(number)) {
    if (p->father) out.push_back(p->father);
    if (p->mother && p->mother != p->father) out.push_back(p->mother);
  }
  return out;
}

bool readFamily(const std::string& base, Family& family, std::string& error) {
  DataSet set;
  // A failed read leaves the caller's family as it was.
  if (!readDataSet(dataSetNames(base), set, error)) return false;
  family = Family(std::move(set));
  // The assignment above replaces base_ too, so the name has to be set after it.
  family.setBase(base);
  return true;
}

}  // namespace rw::reports
