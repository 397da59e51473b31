/*
 * Gathers the set's people in memory, keyed by number and by compared name, with their name index
 * order kept beside. load reads the name index first, then lays the dates of the person records
 * over the people found there; a record whose number is not in the index is passed over. load and
 * add fill the three containers together, which numbersNamed relies on to sort its answer.
 */
#include "addresses/addressPeople.h"

#include <algorithm>

#include "platform/dosFile.h"
#include "store/nameLine.h"
#include "store/personFile.h"
#include "store/personRecord.h"
#include "store/settings.h"

namespace rw::addresses {

std::string nameKey(std::string_view name) {
  std::string out;
  bool blank = false;
  for (char c : name) {
    if (c == ',') continue;
    if (c == ' ' || c == '\t') {
      // A blank is only noted here and written ahead of the next character kept, so blanks at the
      // ends vanish. "Smith,  Ann " gives "SMITH ANN", but "Smith,Ann" gives "SMITHANN".
      blank = !out.empty();
      continue;
    }
    if (blank) out.push_back(' ');
    blank = false;
    out.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
  }
  return out;
}

void PeopleFacts::load() {
  byNumber_.clear();
  byName_.clear();
  order_.clear();
  if (auto f = platform::DosFile::open(settings().nameFile, "r")) {
    NameEntry e;
    for (;;) {
      const NameLineRead r = readNameLine(*f, e);
      if (r.kind == NameLine::end) break;
      // The first entry of a number wins; later ones are dropped.
      if (r.kind == NameLine::entry && !e.number.empty() && !byNumber_.count(e.number)) {
        PersonFacts& p = byNumber_[e.number];
        p.number = e.number;
        p.name = e.name;
        p.birthDate = e.birthDate;
        byName_.emplace(nameKey(e.name), e.number);
        order_.push_back(e.number);
      }
      // Tested after the entry is stored, since the last line can hold one.
      if (r.lastLine) break;
    }
  }
  if (auto f = platform::DosFile::open(settings().personFile, "r")) {
    PersonRecord r;
    for (;;) {
      const PersonLineRead read = readPersonLine(r, *f);
      if (read.kind == PersonLine::end) break;
      auto it = byNumber_.find(r.number);
      if (read.kind == PersonLine::record && it != byNumber_.end()) {
        // An empty birth date keeps the one from the name index, while death date and place are
        // taken over even when empty.
        if (!r.birthDate.empty()) it->second.birthDate = r.birthDate;
        it->second.deathDate = r.deathDate;
        it->second.deathPlace = r.deathPlace;
      }
      if (read.lastLine) break;
    }
  }
}

// The pointer stays good while people are added, but not past the next load, which clears the map.
const PersonFacts* PeopleFacts::find(std::string_view number) const {
  auto it = byNumber_.find(std::string(number));
  return it == byNumber_.end() ? nullptr : &it->second;
}

std::vector<std::string> PeopleFacts::numbersNamed(std::string_view name) const {
  std::vector<std::string> out;
  auto [from, to] = byName_.equal_range(nameKey(name));
  for (auto it = from; it != to; ++it) out.push_back(it->second);
  // The multimap keeps no order: the name index's comes back.
  std::sort(out.begin(), out.end(), [&](const std::string& a, const std::string& b) {
    return std::find(order_.begin(), order_.end(), a) < std::find(order_.begin(), order_.end(), b);
  });
  return out;
}

void PeopleFacts::add(const std::string& number, const std::string& name) {
  if (byNumber_.count(number)) return;
  PersonFacts& p = byNumber_[number];
  p.number = number;
  p.name = name;
  byName_.emplace(nameKey(name), number);
  order_.push_back(number);
}

}  // namespace rw::addresses
