// What the address book needs to know of the people of the set: the name
// (from the name index), the dates of birth and death (from the person
// records), looked up by number or by name.
#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rw::addresses {

struct PersonFacts {
  std::string number, name, birthDate, deathDate, deathPlace;
  // A date or place of death on file: the person has died.
  bool died() const { return !deathDate.empty() || !deathPlace.empty(); }
};

class PeopleFacts {
 public:
  // Reads settings().nameFile and settings().personFile; a file that
  // cannot be opened gives nobody from it.
  void load();
  // Null when nobody has the number.
  const PersonFacts* find(std::string_view number) const;
  // The numbers of the people whose name is name, in name index order,
  // compared as nameKey does.
  std::vector<std::string> numbersNamed(std::string_view name) const;
  // For a person just added to the name index.
  void add(const std::string& number, const std::string& name);

 private:
  std::unordered_map<std::string, PersonFacts> byNumber_;
  std::unordered_multimap<std::string, std::string> byName_;  // nameKey -> number
  std::vector<std::string> order_;                            // numbers, name index order
};

// A name as names are compared: upper case a to z, commas left out, runs of
// blanks as one, no blanks at the ends.
std::string nameKey(std::string_view name);

}  // namespace rw::addresses
