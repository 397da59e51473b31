/*
 * Makes a copy of a data file set in which living people are reduced to their names or left out.
 * livingNumbers first decides from the whole set who is living; withLivingRule then removes those
 * people's details, and after that what other people's records tell about them. The set passed in
 * stays as it was.
 */
#include "interchange/livingFilter.h"

#include <algorithm>
#include <map>
#include <set>

namespace rw::interchange {
namespace {

using Numbers = std::set<std::string>;

Numbers livingNumbers(const DataSet& set, long today) {
  const bool usa = set.usaDateFormat == "Y";
  // Births of the children by parent number: a record 12 with father 7 adds its birth date under
  // 7. A child is entered even when its date gave nothing.
  std::map<std::string, std::vector<std::optional<StoredDate>>> childBirths;
  std::map<std::string, const PersonRecord*> recordOf;
  for (const auto& r : set.records) {
    recordOf.emplace(r.number, &r);
    const std::optional<StoredDate> birth = readStoredDate(r.birthDate, usa);
    for (const std::string* parent : {&r.fatherNumber, &r.motherNumber})
      if (!parent->empty()) childBirths[*parent].push_back(birth);
  }
  Numbers living;
  auto decide = [&](const std::string& number, const std::string& birthDate, bool dead) {
    const auto c = childBirths.find(number);
    static const std::vector<std::optional<StoredDate>> kNone;
    if (isLiving(dead, readStoredDate(birthDate, usa), c == childBirths.end() ? kNone : c->second, today))
      living.insert(number);
  };
  // Decided in a second pass, because a parent's record may come before those of the children
  // whose births count for it.
  for (const auto& r : set.records) decide(r.number, r.birthDate, deathTold(r));
  // A name without a record has only the name index's birth date to tell.
  for (const auto& e : set.names)
    if (!recordOf.count(e.number)) decide(e.number, e.birthDate, false);
  return living;
}

// Works on any list whose items carry a person's number; the items that stay keep their order.
template <class T>
void dropLiving(std::vector<T>& items, const Numbers& living) {
  items.erase(
      std::remove_if(items.begin(), items.end(), [&](const T& x) { return living.count(x.number) > 0; }),
      items.end());
}

// Leaves the spouse's number and name, so the link itself stands unless the caller clears it too.
void clearMarriage(PersonRecord& r, std::size_t k) {
  r.marriageDate[k].clear();
  r.marriagePlace[k].clear();
}

}  // namespace

LivingFiltered withLivingRule(const DataSet& set, LivingRule rule, long today) {
  LivingFiltered out{set, 0};
  if (rule == LivingRule::full) return out;
  // Taken from the untouched set: the birth dates and parent links it needs are cleared further
  // down.
  const Numbers living = livingNumbers(set, today);
  out.living = static_cast<int>(living.size());
  DataSet& s = out.set;
  dropLiving(s.biographies, living);
  dropLiving(s.references, living);
  dropLiving(s.addresses, living);
  if (rule == LivingRule::omit) {
    dropLiving(s.names, living);
    dropLiving(s.records, living);
  }
  // After omit no living person is left in names, so this loop changes something only for
  // namesOnly.
  for (auto& e : s.names)
    if (living.count(e.number)) e.birthDate.clear();
  for (auto& r : s.records) {
    if (living.count(r.number)) {
      // Only namesOnly keeps a living record here.
      r.birthDate.clear();
      r.birthPlace.clear();
      r.deathDate.clear();
      r.deathPlace.clear();
      for (auto& item : r.item) item.clear();
      for (std::size_t k = 0; k < r.spouseNumber.size(); ++k) clearMarriage(r, k);
      continue;
    }
    // For a dead man 7 whose wife 9 is living, namesOnly clears the marriage's date and place but
    // keeps 9 and her name; omit clears all four.
    for (std::size_t k = 0; k < r.spouseNumber.size(); ++k) {
      if (!living.count(r.spouseNumber[k])) continue;
      // A marriage is a fact of the living spouse too.
      clearMarriage(r, k);
      if (rule == LivingRule::omit) {
        r.spouseNumber[k].clear();
        r.spouseName[k].clear();
      }
    }
    if (rule == LivingRule::omit) {
      if (living.count(r.fatherNumber)) {
        r.fatherNumber.clear();
        r.fatherName.clear();
      }
      if (living.count(r.motherNumber)) {
        r.motherNumber.clear();
        r.motherName.clear();
      }
    }
  }
  return out;
}

}  // namespace rw::interchange
