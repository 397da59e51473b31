// People go out in .GEN order, then those known only to the name index in
// .NAM order; families in the order of their husband, then wife; notes and
// sources in file order. Those orders are all an import keeps, so a set
// imported from our own file exports to the same file again.
#include "interchange/gedcomExport.h"

#include <algorithm>
#include <array>
#include <deque>
#include <optional>
#include <limits>
#include <map>
#include <unordered_map>

#include "interchange/gedcomDate.h"
#include "interchange/gedcomFacts.h"
#include "interchange/gedcomKeptLines.h"
#include "interchange/gedcomNames.h"
#include "interchange/gedcomText.h"
#include "store/bibliography.h"
#include "store/fieldLimits.h"
#include "store/storedDate.h"

namespace rw::interchange {
namespace {

struct Person {
  const NameEntry* name = nullptr;
  const PersonRecord* record = nullptr;  // null: known only to the name index
  std::vector<int> families, parentFamilies;
  std::vector<int> notes, sources;
  std::vector<const AddressLine*> addresses;
  std::array<std::optional<std::string>, kKeptFields> whole;  // kept lines that still fit their fields
  std::array<std::optional<std::string>, kItemCount> wholeItem;  // and of the items
  std::vector<std::string> otherNames;                            // "OTHER NAME: ..." lines, as UTF-8
  std::vector<std::pair<const NamePart*, std::string>> nameParts;  // "NICKNAME: ..." lines, as UTF-8
  std::vector<std::pair<const GedcomFact*, std::string>> facts;  // "BURIED: ..." lines of the biography
  struct FamilyFact {
    const GedcomFact* event;
    std::string type;  // an EVEN's own heading ("RESIDENCE (WITH #2): ...")
    int partner;       // -1: the family of the person alone
    std::string value;
    std::vector<std::string> notes;  // "NOTE ON IT (WITH #2):" after it
  };
  std::vector<FamilyFact> familyFacts;  // "DIVORCED (WITH #2): ..." lines
  struct FamilyNote {
    bool onMarriage;
    int partner;
    std::string text;
  };
  std::vector<FamilyNote> familyNotes;  // "NOTE ON THE FAMILY (WITH #2):" and its lines
  struct Detail {
    std::string heading;
    const EventDetail* detail;
    std::string value;
    int fact;  // the index of the fact in facts it is of, or -1: the event of the heading
  };
  std::vector<Detail> details;  // "AGE AT DEATH: 45" lines of events the person has
  std::map<int, std::string> pedigree;  // parent family id -> PEDI, when not birth
  int recordParents = -1;               // the family id of the father and mother of the record
};

// At least one of husband and wife is set; -1 marks the missing one and has to be tested before it
// indexes people.
struct Family {
  int husband = -1, wife = -1;  // person indexes
  std::string place, date;
  std::vector<int> children;
};

// A text value: GEDCOM writes an "@" of a text as "@@", since a lone one
// starts a link or an escape for a reader.
std::string utf8(std::string_view cp437) {
  std::string text = cp437ToUtf8Text(cp437);
  for (auto at = text.find('@'); at != std::string::npos; at = text.find('@', at + 2)) text.insert(at, 1, '@');
  return text;
}

std::string joinLines(const std::vector<std::string>& lines) {
  std::size_t n = lines.size();
  while (n > 0 && lines[n - 1].empty()) --n;  // KINDESK's closing empty line
  std::string text;
  for (std::size_t k = 0; k < n; ++k) {
    if (k) text += '\n';
    text += lines[k];
  }
  return text;
}

// The label of a "~B LABEL: VALUE ~b" heading, or empty.
std::string citedLabel(const std::vector<std::string>& lines) {
  if (lines.empty()) return {};
  const std::string& l = lines[0];
  if (l.compare(0, 3, "~B ") != 0) return {};
  const auto colon = l.find(':');
  if (colon == std::string::npos) return {};
  // "~B BIRTH: PARISH BOOK ~b" has its colon at 8, so the 5 characters from 3 are taken: "BIRTH".
  return l.substr(3, colon - 3);
}

// The title a "~B SOURCE: title ~b" line names.
std::string sourceNamed(const std::string& l) {
  const auto colon = l.find(": ");
  std::string t = colon == std::string::npos ? std::string() : l.substr(colon + 2);
  if (t.size() >= 3 && t.compare(t.size() - 3, 3, " ~b") == 0) t.resize(t.size() - 3);
  return t;
}

// A source's title: its first line that is not empty, without the markup.
std::string sourceTitle(const std::vector<std::string>& lines) {
  for (const auto& l : lines) {
    std::string t;
    for (std::size_t k = 0; k < l.size(); ++k) {
      // A '~' takes the next character with it, so "~B BIRTH: BOOK ~b" leaves "BIRTH: BOOK" once
      // trimmed. A '~' that ends the line stays as text.
      if (l[k] == '~' && k + 1 < l.size()) {
        ++k;
        continue;
      }
      t.push_back(l[k]);
    }
    const auto a = t.find_first_not_of(' ');
    if (a == std::string::npos) continue;
    const auto b = t.find_last_not_of(' ');
    return t.substr(a, b - a + 1);
  }
  return {};
}

enum class ItemTag { caus, occu, reli, even };
ItemTag itemTag(const std::string& heading) {
  if (heading == "CAUSE OF DEATH") return ItemTag::caus;
  if (heading == "OCCUPATION") return ItemTag::occu;
  if (heading == "CHURCH AFFILIATION") return ItemTag::reli;
  return ItemTag::even;
}

std::string upper(std::string s) {
  for (auto& ch : s)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return s;
}

}  // namespace

int citedMarriage(const std::string& heading,
                  const std::vector<std::pair<std::string, std::string>>& marriages) {
  if (citedLabel({heading}).find("MARRIAGE") == std::string::npos || marriages.empty()) return -1;
  const std::string value = upper(heading.substr(heading.find(':') + 1));
  const auto names = [&value](const std::string& field) {
    return !field.empty() && value.find(upper(field)) != std::string::npos;
  };
  for (std::size_t k = 0; k < marriages.size(); ++k)
    if (names(marriages[k].first) || names(marriages[k].second)) return static_cast<int>(k);
  return 0;
}

std::string exportGedcom(const DataSet& set, const ExportOptions& options, ExportCounts* counts) {
  ExportCounts local;
  ExportCounts& c = counts ? *counts : local;
  c = ExportCounts{};
  const bool usa = set.usaDateFormat == "Y";

  // ---- people ----
  std::vector<Person> people;
  std::unordered_map<std::string, int> byNumber;
  std::unordered_map<std::string, const NameEntry*> nameOf;
  for (const auto& e : set.names) nameOf.emplace(e.number, &e);  // the first entry of a number
  for (const auto& r : set.records) {
    auto n = nameOf.find(r.number);
    if (n == nameOf.end() || byNumber.count(r.number)) {
      ++c.skippedRecords;
      continue;
    }
    byNumber.emplace(r.number, static_cast<int>(people.size()));
    people.push_back(Person{});
    people.back().name = n->second;
    people.back().record = &r;
  }
  for (const auto& e : set.names) {
    if (e.number.empty() || byNumber.count(e.number)) continue;
    byNumber.emplace(e.number, static_cast<int>(people.size()));
    people.push_back(Person{});
    people.back().name = &e;
  }
  auto personOf = [&](const std::string& number) {
    auto it = byNumber.find(number);
    return it == byNumber.end() ? -1 : it->second;
  };

  // ---- roles and families ----
  std::vector<char> father(people.size()), mother(people.size());
  for (const auto& p : people) {
    if (!p.record) continue;
    if (int f = personOf(p.record->fatherNumber); f >= 0) father[f] = 1;
    if (int m = personOf(p.record->motherNumber); m >= 0) mother[m] = 1;
  }
  const auto male = [&](int i) { return father[i] && !mother[i]; };
  const auto female = [&](int i) { return mother[i] && !father[i]; };

  std::vector<Family> families;
  std::map<std::pair<int, int>, int> couple;  // (lower, higher) or (-1, single parent) -> family
  auto unordered = [](int a, int b) { return a < b ? std::make_pair(a, b) : std::make_pair(b, a); };
  for (int i = 0; i < static_cast<int>(people.size()); ++i) {
    const PersonRecord* r = people[i].record;
    if (!r) continue;
    for (int s = 0; s < 4; ++s) {
      const int j = personOf(r->spouseNumber[s]);
      if (j < 0 || j == i) continue;
      auto key = unordered(i, j);
      auto it = couple.find(key);
      if (it == couple.end()) {
        Family f;
        const bool swap = female(i) || male(j);
        f.husband = swap ? j : i;
        f.wife = swap ? i : j;
        f.place = r->marriagePlace[s];
        f.date = r->marriageDate[s];
        couple.emplace(key, static_cast<int>(families.size()));
        families.push_back(std::move(f));
      } else {
        Family& f = families[it->second];
        if (f.place.empty()) f.place = r->marriagePlace[s];
        // A date from either record says more than the word that they married.
        if (f.date.empty() || (isUndatedMarriage(f.date) && !r->marriageDate[s].empty()))
          f.date = r->marriageDate[s];
      }
    }
  }
  for (int i = 0; i < static_cast<int>(people.size()); ++i) {
    const PersonRecord* r = people[i].record;
    if (!r) continue;
    int f = personOf(r->fatherNumber), m = personOf(r->motherNumber);
    if (f == i) f = -1;
    if (m == i) m = -1;
    if (f < 0 && m < 0) continue;
    std::pair<int, int> key =
        f >= 0 && m >= 0 ? unordered(f, m) : std::make_pair(-1 - (f >= 0 ? 0 : 1), f >= 0 ? f : m);
    if (f == m) key = {-1, f};
    auto it = couple.find(key);
    if (it == couple.end()) {
      Family fam;
      fam.husband = f;
      fam.wife = f == m ? -1 : m;
      it = couple.emplace(key, static_cast<int>(families.size())).first;
      families.push_back(std::move(fam));
    }
    families[it->second].children.push_back(i);
  }
  // Families in the order of husband, then wife (a missing one last).
  std::vector<int> order(families.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = static_cast<int>(k);
  const auto rank = [](int person) { return person < 0 ? std::numeric_limits<int>::max() : person; };
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    const Family& x = families[a];
    const Family& y = families[b];
    return std::make_pair(rank(x.husband), rank(x.wife)) < std::make_pair(rank(y.husband), rank(y.wife));
  });
  std::vector<int> familyId(families.size());
  for (std::size_t k = 0; k < order.size(); ++k) familyId[order[k]] = static_cast<int>(k) + 1;
  for (std::size_t k = 0; k < order.size(); ++k) {
    const Family& f = families[order[k]];
    const int id = static_cast<int>(k) + 1;
    if (f.husband >= 0) people[f.husband].families.push_back(id);
    if (f.wife >= 0) people[f.wife].families.push_back(id);
    for (int ch : f.children) {
      people[ch].parentFamilies.push_back(id);
      people[ch].recordParents = id;
    }
  }

  // ---- entries and addresses ----
  std::vector<const EntryBlock*> notes, sources;
  std::deque<EntryBlock> shortened;  // biographies without the kept lines that went into fields
  for (const auto& b : set.biographies) {
    const int p = personOf(b.number);
    if (p < 0) {
      ++c.skippedBlocks;
      continue;
    }
    const EntryBlock* block = &b;
    if (const PersonRecord* r = people[p].record) {
      const KeptValues kept = readKeptLines(b.lines);
      const std::string* fields[kKeptFields] = {&people[p].name->name, &r->birthDate, &r->birthPlace,
                                                &r->deathDate, &r->deathPlace};
      std::vector<char> drop(b.lines.size());
      for (std::size_t f = 0; f < kKeptFields; ++f) {
        if (!kept.value[f] || people[p].whole[f]) continue;
        const std::string whole = keptSpellingToUtf8(*kept.value[f]);
        const std::string v = toCp437(whole, GedcomCharset::utf8);  // as an import stores it
        const auto field = static_cast<KeptField>(f);
        const bool fits = field == KeptField::name ? std::string(fromGedcomName(v)).substr(0, kNameLen) == *fields[f]
                          : field == KeptField::birthDate || field == KeptField::deathDate
                              ? importedDate(v, kDateLen).stored == *fields[f]
                              : v.substr(0, kPlaceLen) == *fields[f];
        if (!fits) continue;
        people[p].whole[f] = whole;
        for (std::size_t k = kept.lines[f].first; k < kept.lines[f].second; ++k) drop[k] = 1;
      }
      // "NICKNAME: Jack": under the first NAME.
      for (std::size_t k = 0; k < b.lines.size(); ++k) {
        const std::size_t colon = b.lines[k].find(": ");
        const NamePart* part = drop[k] || colon == std::string::npos ? nullptr : namePartOfLabel(b.lines[k].substr(0, colon));
        if (!part) continue;
        std::pair<std::size_t, std::size_t> at;
        const auto v = keptValue({b.lines.begin() + static_cast<std::ptrdiff_t>(k), b.lines.end()}, part->label, at);
        if (!v || v->empty()) continue;
        people[p].nameParts.emplace_back(part, keptSpellingToUtf8(*v));
        for (std::size_t j = k + at.first; j < k + at.second; ++j) drop[j] = 1;
      }
      // "OTHER NAME: Mary /Jones/": a NAME after the first.
      for (std::size_t k = 0; k < b.lines.size(); ++k) {
        if (drop[k] || b.lines[k].rfind(std::string(kOtherNameLabel) + ": ", 0) != 0) continue;
        std::pair<std::size_t, std::size_t> at;
        const auto v = keptValue({b.lines.begin() + static_cast<std::ptrdiff_t>(k), b.lines.end()}, kOtherNameLabel, at);
        if (!v || v->empty()) continue;
        people[p].otherNames.push_back(keptSpellingToUtf8(*v));
        for (std::size_t j = k + at.first; j < k + at.second; ++j) drop[j] = 1;
      }
      // "FULL BURIED: ..." beside an item that holds its beginning.
      for (std::size_t k = 0; k < kItemCount; ++k) {
        if (r->item[k].empty() || set.itemHeading[k].empty() || people[p].wholeItem[k]) continue;
        std::pair<std::size_t, std::size_t> at;
        const auto v = keptValue(b.lines, "FULL " + set.itemHeading[k], at);
        if (!v || v->substr(0, kItemLen) != r->item[k]) continue;
        people[p].wholeItem[k] = *v;
        for (std::size_t j = at.first; j < at.second; ++j) drop[j] = 1;
      }
      // Whether the event of heading has a text for its value, so that a
      // date or place of its own is a detail (an occupation, a title).
      const auto ofText = [](const std::string& heading) {
        if (heading == "BIRTH" || heading == "DEATH") return false;
        const GedcomFact* fact = factOfHeading(heading);
        return !fact || !fact->event;
      };
      // "AGE AT DEATH: 45" at line k: a detail of an event of the person;
      // fact is the biography fact it follows, or -1. Where it ends, or k.
      const auto takeDetail = [&](std::size_t k, const std::string* ofHeading, int fact) {
        const std::size_t colon = b.lines[k].find(": ");
        std::string heading;
        const EventDetail* detail =
            drop[k] || colon == std::string::npos ? nullptr : eventDetailOfLabel(b.lines[k].substr(0, colon), heading);
        if (!detail || (ofHeading && heading != *ofHeading) || (detail->ofTextOnly && !ofText(heading))) return k;
        std::pair<std::size_t, std::size_t> at;
        const auto v = keptValue({b.lines.begin() + static_cast<std::ptrdiff_t>(k), b.lines.end()},
                                 b.lines[k].substr(0, colon), at);
        if (!v || v->empty()) return k;
        people[p].details.push_back({heading, detail, *v, fact});
        for (std::size_t j = k + at.first; j < k + at.second; ++j) drop[j] = 1;
        return k + at.second;
      };
      // Facts the import could not give an item: back to their events, with
      // the details that follow them.
      for (std::size_t k = 0; k < b.lines.size(); ++k) {
        const std::size_t colon = b.lines[k].find(": ");
        const GedcomFact* fact = colon == std::string::npos ? nullptr : factOfHeading(b.lines[k].substr(0, colon));
        if (!fact || drop[k]) continue;
        std::pair<std::size_t, std::size_t> at;
        const auto v = keptValue({b.lines.begin() + static_cast<std::ptrdiff_t>(k), b.lines.end()}, fact->heading, at);
        if (!v || v->empty()) continue;
        people[p].facts.emplace_back(fact, *v);
        for (std::size_t j = k + at.first; j < k + at.second; ++j) drop[j] = 1;
        const std::string heading = fact->heading;
        for (std::size_t next = k + at.second; next < b.lines.size();) {
          const std::size_t end = takeDetail(next, &heading, static_cast<int>(people[p].facts.size()) - 1);
          if (end == next) break;
          next = end;
        }
      }
      // The other details: of the event of that heading the fields or items hold.
      const auto hasEvent = [&](const std::string& heading) {
        if (heading == "BIRTH") return !r->birthDate.empty() || !r->birthPlace.empty();
        if (heading == "DEATH") return !r->deathDate.empty() || !r->deathPlace.empty();
        if (heading == kSexHeading || itemTag(heading) == ItemTag::caus) return false;
        for (std::size_t k = 0; k < kItemCount; ++k)
          if (set.itemHeading[k] == heading && !r->item[k].empty()) return true;
        return false;
      };
      for (std::size_t k = 0; k < b.lines.size(); ++k) {
        const std::size_t colon = b.lines[k].find(": ");
        std::string heading;
        if (drop[k] || colon == std::string::npos || !eventDetailOfLabel(b.lines[k].substr(0, colon), heading) ||
            !hasEvent(heading))
          continue;
        takeDetail(k, nullptr, -1);
      }
      // The partner a family line names after " (WITH ": a spouse by number
      // ("#2"), or NOBODY NAMED for the family p has alone (-1); kNoFamily
      // when the set has no such family of p.
      constexpr int kNoFamily = -2;
      const auto partnerIn = [&](const std::string& named) {
        if (named == kNobodyNamed) return couple.count({-1, p}) || couple.count({-2, p}) ? -1 : kNoFamily;
        if (named.empty() || named[0] != '#') return kNoFamily;
        const int partner = personOf(named.substr(1));
        return partner >= 0 && couple.count(unordered(p, partner)) ? partner : kNoFamily;
      };
      const auto familyLine = [](const std::string& l) {
        return l.find(" (WITH #") != std::string::npos ||
               l.find(" (WITH " + std::string(kNobodyNamed) + ")") != std::string::npos;
      };
      // A note heading of a family ("NOTE ON THE FAMILY (WITH #2):"), and
      // the note's lines after it up to the next heading or family line.
      const auto noteHeading = [&](const std::string& l) {
        return l.size() > 2 && l.compare(l.size() - 2, 2, "):") == 0 && familyLine(l);
      };
      const auto notePartner = [&](std::size_t k, std::string_view heading) {
        const std::string& l = b.lines[k];
        const std::string start = std::string(heading) + " (WITH ";
        if (drop[k] || !noteHeading(l) || l.rfind(start, 0) != 0) return kNoFamily;
        return partnerIn(l.substr(start.size(), l.size() - 2 - start.size()));
      };
      const auto noteEnd = [&](std::size_t k) {
        std::size_t end = k + 1;
        while (end < b.lines.size() && !drop[end] && !familyLine(b.lines[end])) ++end;
        return end;
      };
      const auto noteText = [&](std::size_t k, std::size_t end) {
        for (std::size_t j = k; j < end; ++j) drop[j] = 1;
        return joinLines({b.lines.begin() + static_cast<std::ptrdiff_t>(k + 1),
                          b.lines.begin() + static_cast<std::ptrdiff_t>(end)});
      };
      // And a family's, when the couple is a family of the file, with the
      // notes that follow it; a heading of no event of the table is an
      // EVEN of that type.
      for (std::size_t k = 0; k < b.lines.size(); ++k) {
        const std::string& l = b.lines[k];
        const std::size_t with = l.find(" (WITH "), close = l.find("): ");
        if (drop[k] || !familyLine(l) || with == std::string::npos || close == std::string::npos ||
            close < with)
          continue;
        const std::string heading = l.substr(0, with);
        const GedcomFact* event = familyEventOfHeading(heading);
        const int partner = partnerIn(l.substr(with + 7, close - with - 7));
        if (heading.empty() || partner == kNoFamily) continue;
        std::pair<std::size_t, std::size_t> at;
        const auto v = keptValue({b.lines.begin() + static_cast<std::ptrdiff_t>(k), b.lines.end()},
                                 l.substr(0, close + 1), at);
        if (!v || v->empty()) continue;
        Person::FamilyFact fact{
            event ? event : familyEventOfTag("EVEN"), event ? "" : heading, partner, *v, {}};
        for (std::size_t j = k + at.first; j < k + at.second; ++j) drop[j] = 1;
        for (std::size_t j = k + at.second; j < b.lines.size() && notePartner(j, "NOTE ON IT") == partner;) {
          const std::size_t end = noteEnd(j);
          fact.notes.push_back(noteText(j, end));
          j = end;
        }
        people[p].familyFacts.push_back(std::move(fact));
      }
      // "NOTE ON THE FAMILY (WITH #2):" or "NOTE ON THE MARRIAGE (WITH #2):"
      // and its lines: that family's note, or its marriage's.
      for (std::size_t k = 0; k < b.lines.size(); ++k) {
        const bool onMarriage = notePartner(k, "NOTE ON THE MARRIAGE") != kNoFamily;
        const int partner =
            onMarriage ? notePartner(k, "NOTE ON THE MARRIAGE") : notePartner(k, "NOTE ON THE FAMILY");
        if (partner == kNoFamily) continue;
        const std::size_t end = noteEnd(k);
        people[p].familyNotes.push_back({onMarriage, partner, noteText(k, end)});
        k = end - 1;
      }
      // "SECOND PARENTS: FATHER #5, MOTHER #6 (adopted)": a child of that family too.
      for (std::size_t k = 0; k < b.lines.size(); ++k) {
        const auto second = drop[k] ? std::nullopt : readSecondParentsLine(b.lines[k]);
        if (!second) continue;
        const int f = personOf(second->father), m = personOf(second->mother);
        if ((!second->father.empty() && f < 0) || (!second->mother.empty() && m < 0) || (f < 0 && m < 0))
          continue;
        const auto key = f >= 0 && m >= 0 ? unordered(f, m) : std::make_pair(f >= 0 ? -1 : -2, f >= 0 ? f : m);
        const auto it = couple.find(key);
        if (it == couple.end() || it->second < 0) continue;  // no such family: the line stays
        Family& fam = families[static_cast<std::size_t>(it->second)];
        if (std::find(fam.children.begin(), fam.children.end(), p) != fam.children.end()) continue;
        fam.children.push_back(p);
        const int id = familyId[static_cast<std::size_t>(it->second)];
        people[p].parentFamilies.push_back(id);
        if (!second->pedigree.empty()) people[p].pedigree[id] = second->pedigree;
        drop[k] = 1;
      }
      // "PEDIGREE: adopted": how the person is the child of the parents of the record.
      for (std::size_t k = 0; k < b.lines.size(); ++k) {
        const auto pedigree = drop[k] ? std::nullopt : readPedigreeLine(b.lines[k]);
        const int id = people[p].recordParents;
        if (!pedigree || id < 0 || people[p].pedigree.count(id)) continue;
        people[p].pedigree[id] = *pedigree;
        drop[k] = 1;
      }
      if (std::find(drop.begin(), drop.end(), 1) != drop.end()) {
        EntryBlock rest{b.number, {}};
        for (std::size_t k = 0; k < b.lines.size(); ++k)
          if (!drop[k]) rest.lines.push_back(b.lines[k]);
        if (joinLines(rest.lines).empty()) continue;  // nothing but what went back into the fields
        shortened.push_back(std::move(rest));
        block = &shortened.back();
      }
    }
    notes.push_back(block);
    people[p].notes.push_back(static_cast<int>(notes.size()));
  }
  for (const auto& b : set.references) {
    const int p = personOf(b.number);
    if (p < 0) {
      ++c.skippedBlocks;
      continue;
    }
    sources.push_back(&b);
    people[p].sources.push_back(static_cast<int>(sources.size()));
  }
  // A reference that names a bibliography entry ("~B SOURCE: title ~b") is
  // a citation of that entry's SOUR record, the rest of it the page; any
  // other is a source record of its own, numbered first in file order.
  const std::vector<BibliographyEntry> entries = bibliographyEntries(set.bibliography);
  std::map<std::string, std::size_t> entryOfTitle;
  for (std::size_t k = 0; k < entries.size(); ++k) entryOfTitle.emplace(bibliographyKey(entries[k].title), k);
  std::vector<int> sourceId(sources.size());  // the SOUR record each reference cites
  std::vector<std::string> pageOf(sources.size());
  // Every entry is a SOUR record, in the bibliography's order, also one
  // nobody cites.
  std::vector<std::size_t> sharedEntries(entries.size());
  for (std::size_t k = 0; k < entries.size(); ++k) sharedEntries[k] = k;
  int ownSources = 0;
  for (std::size_t k = 0; k < sources.size(); ++k) {
    const auto& lines = sources[k]->lines;
    const std::string label = citedLabel(lines);
    const auto named = label == "SOURCE" ? entryOfTitle.find(sourceNamed(lines[0])) : entryOfTitle.end();
    if (named == entryOfTitle.end()) {
      sourceId[k] = ++ownSources;
      continue;
    }
    sourceId[k] = -1 - static_cast<int>(named->second);
    pageOf[k] = joinLines({lines.begin() + 1, lines.end()});
  }
  for (std::size_t k = 0; k < sources.size(); ++k)
    if (sourceId[k] < 0) sourceId[k] = ownSources - sourceId[k];  // entry e is record ownSources + 1 + e
  for (const auto& a : set.addresses) {
    const int p = personOf(a.number);
    if (p < 0) {
      ++c.skippedAddresses;
      continue;
    }
    people[p].addresses.push_back(&a);
    ++c.addresses;
  }

  // A "~B DATE OF MARRIAGE: ..." reference is cited under the MARR of the
  // person's family whose date or place it names, else of the first one
  // with a marriage; by family id - 1.
  std::vector<std::vector<int>> marriageSources(order.size());
  const auto hasMarriage = [&](const Family& f) { return !f.place.empty() || !f.date.empty(); };
  const auto marriageOf = [&](const std::string& heading, const std::vector<int>& ids) {
    std::vector<std::pair<std::string, std::string>> marriages;
    std::vector<int> which;
    for (int id : ids) {
      const Family& f = families[static_cast<std::size_t>(order[static_cast<std::size_t>(id - 1)])];
      if (!hasMarriage(f)) continue;
      marriages.emplace_back(f.date, f.place);
      which.push_back(id - 1);
    }
    const int k = citedMarriage(heading, marriages);
    return k < 0 ? -1 : which[static_cast<std::size_t>(k)];
  };

  // ---- the file ----
  std::string out;
  out.reserve(set.records.size() * 400 + 4096);
  auto line = [&out](int level, std::string_view tag, std::string_view value) {
    appendGedcomLine(out, level, tag, value);
  };
  const auto citeSource = [&](int level, int s) {
    line(level, "SOUR", "@S" + std::to_string(sourceId[static_cast<std::size_t>(s - 1)]) + "@");
    const std::string& page = pageOf[static_cast<std::size_t>(s - 1)];
    if (!page.empty()) line(level + 1, "PAGE", utf8(page));
  };
  // A fact under its own tag: an attribute's value, or an event's date and place.
  // An EVEN's type goes under it, and then says that it happened.
  const auto writeFact = [&](const GedcomFact& fact, const std::string& value, const std::string& type = {}) {
    if (!fact.event) {
      line(1, fact.tag, utf8(value));
    } else if (value == "Y" && type.empty()) {
      line(1, fact.tag, "Y");
    } else {
      std::string date, place;
      if (value != "Y") splitEventValue(value, date, place);
      out += "1 " + std::string(fact.tag) + "\n";
      if (!type.empty()) line(2, "TYPE", utf8(type));
      if (!date.empty()) line(2, "DATE", utf8(toGedcomDate(date, usa)));
      if (!place.empty()) line(2, "PLAC", utf8(place));
    }
  };
  out += "0 HEAD\n";
  line(1, "SOUR", "KINPORT");
  line(2, "VERS", options.version);
  line(2, "NAME", "ROOTWEAVE KINPORT");
  if (!options.date.empty()) line(1, "DATE", options.date);
  line(1, "SUBM", "@U1@");
  out += "1 GEDC\n2 VERS 5.5.1\n2 FORM LINEAGE-LINKED\n1 CHAR UTF-8\n";
  // The five headings by slot: an import puts each back where it stood, so
  // a set whose headings are in any order exports the same file again.
  std::string headings(kItemHeadingsNote);
  for (int k = 0; k < kItemCount; ++k) {
    headings += '\n' + std::to_string(k + 1);
    if (!set.itemHeading[k].empty()) headings += ' ' + set.itemHeading[k];
  }
  line(1, "NOTE", utf8(headings));
  out += "0 @U1@ SUBM\n1 NAME ROOTWEAVE\n";

  for (std::size_t i = 0; i < people.size(); ++i) {
    const Person& p = people[i];
    const PersonRecord* r = p.record;
    out += "0 @I" + std::to_string(i + 1) + "@ INDI\n";
    // The details of an event, under it: of the biography's fact number
    // fact, or (-1) of the event of heading that a field or an item holds.
    const auto writeDetails = [&](const std::string& heading, int fact = -1) {
      for (const auto& d : p.details)
        if (d.fact == fact && (fact >= 0 || d.heading == heading)) line(2, d.detail->tag, utf8(d.value));
    };
    const auto whole = [&p](KeptField f) -> const std::optional<std::string>& {
      return p.whole[static_cast<std::size_t>(f)];
    };
    line(1, "NAME", whole(KeptField::name) ? *whole(KeptField::name) : utf8(toGedcomName(p.name->name)));
    for (const auto& [part, value] : p.nameParts) line(2, part->tag, value);
    for (const std::string& other : p.otherNames) line(1, "NAME", other);
    // A sex item says it; without one, being a father or a mother does.
    int sexItem = -1;
    for (int k = 0; k < kItemCount && r; ++k)
      if (!r->item[k].empty() && set.itemHeading[k] == kSexHeading && sexItem < 0) sexItem = k;
    if (sexItem >= 0)
      line(1, "SEX", utf8(upper(r->item[sexItem])));
    else if (male(static_cast<int>(i)))
      out += "1 SEX M\n";
    else if (female(static_cast<int>(i)))
      out += "1 SEX F\n";
    if (!p.name->group.empty()) {
      line(1, "REFN", utf8(p.name->group));
      out += "2 TYPE GROUP\n";
    }
    // Which references cite which fact.
    std::vector<int> birthSources, deathSources, personSources;
    std::map<int, std::vector<int>> itemSources;
    const std::string birthDate = r ? r->birthDate : p.name->birthDate;
    const bool hasBirth = !birthDate.empty() || (r && !r->birthPlace.empty());
    int causeItem = -1;
    for (int k = 0; k < kItemCount && r; ++k)
      if (!r->item[k].empty() && itemTag(set.itemHeading[k]) == ItemTag::caus && causeItem < 0) causeItem = k;
    const bool hasDeath = r && (!r->deathDate.empty() || !r->deathPlace.empty() || causeItem >= 0);
    for (int s : p.sources) {
      const std::string label = citedLabel(sources[s - 1]->lines);
      int item = -1;
      for (int k = 0; k < kItemCount && r; ++k)
        if (!r->item[k].empty() && !set.itemHeading[k].empty() && label == set.itemHeading[k] &&
            k != causeItem)
          item = k;
      const int marriage = label.empty() ? -1 : marriageOf(sources[s - 1]->lines[0], p.families);
      if (hasBirth && label.find("BIRTH") != std::string::npos)
        birthSources.push_back(s);
      else if (marriage >= 0)
        marriageSources[static_cast<std::size_t>(marriage)].push_back(s);
      else if (hasDeath && label.find("DEATH") != std::string::npos)
        deathSources.push_back(s);
      else if (item >= 0)
        itemSources[item].push_back(s);
      else
        personSources.push_back(s);
    }
    auto cite = [&](int level, const std::vector<int>& list) {
      for (int s : list) citeSource(level, s);
    };
    if (hasBirth) {
      out += "1 BIRT\n";
      if (whole(KeptField::birthDate))
        line(2, "DATE", *whole(KeptField::birthDate));
      else if (!birthDate.empty())
        line(2, "DATE", utf8(toGedcomDate(birthDate, usa)));
      if (r && !r->birthPlace.empty())
        line(2, "PLAC", whole(KeptField::birthPlace) ? *whole(KeptField::birthPlace) : utf8(r->birthPlace));
      writeDetails("BIRTH");
      cite(2, birthSources);
    }
    if (hasDeath) {
      const bool undated = isUndatedDeath(r->deathDate);
      // Died, nothing else known: GEDCOM's "Y" says so.
      out += undated && r->deathPlace.empty() && causeItem < 0 && deathSources.empty() ? "1 DEAT Y\n" : "1 DEAT\n";
      if (whole(KeptField::deathDate))
        line(2, "DATE", *whole(KeptField::deathDate));
      else if (!r->deathDate.empty() && !undated)
        line(2, "DATE", utf8(toGedcomDate(r->deathDate, usa)));
      if (!r->deathPlace.empty())
        line(2, "PLAC", whole(KeptField::deathPlace) ? *whole(KeptField::deathPlace) : utf8(r->deathPlace));
      if (causeItem >= 0) line(2, "CAUS", utf8(p.wholeItem[causeItem] ? *p.wholeItem[causeItem] : r->item[causeItem]));
      writeDetails("DEATH");
      cite(2, deathSources);
    }
    for (int k = 0; k < kItemCount && r; ++k) {
      if (r->item[k].empty() || k == causeItem || k == sexItem) continue;
      const std::string& heading = set.itemHeading[k];
      if (const GedcomFact* fact = factOfHeading(heading)) {
        writeFact(*fact, p.wholeItem[k] ? *p.wholeItem[k] : r->item[k]);
        writeDetails(heading);
        if (auto it = itemSources.find(k); it != itemSources.end()) cite(2, it->second);
        continue;
      }
      switch (itemTag(heading)) {
        case ItemTag::occu:
          line(1, "OCCU", utf8(r->item[k]));
          break;
        case ItemTag::reli:
          line(1, "RELI", utf8(r->item[k]));
          break;
        default: {
          // A date is what an import keeps of a dated EVEN: it goes back as its DATE.
          const bool dated = readStoredDate(r->item[k], false).has_value();
          if (dated)
            out += "1 EVEN\n";
          else
            line(1, "EVEN", utf8(p.wholeItem[k] ? *p.wholeItem[k] : r->item[k]));
          line(2, "TYPE", utf8(heading.empty() ? "ITEM " + std::to_string(k + 1) : heading));
          if (dated) line(2, "DATE", utf8(toGedcomDate(r->item[k], usa)));
          break;
        }
      }
      if (!heading.empty()) writeDetails(heading);
      if (auto it = itemSources.find(k); it != itemSources.end()) cite(2, it->second);
    }
    for (std::size_t k = 0; k < p.facts.size(); ++k) {
      writeFact(*p.facts[k].first, p.facts[k].second);
      writeDetails(p.facts[k].first->heading, static_cast<int>(k));
    }
    line(1, "REFN", utf8(p.name->number));
    for (int f : p.families) line(1, "FAMS", "@F" + std::to_string(f) + "@");
    for (int f : p.parentFamilies) {
      line(1, "FAMC", "@F" + std::to_string(f) + "@");
      if (const auto it = p.pedigree.find(f); it != p.pedigree.end()) line(2, "PEDI", utf8(it->second));
    }
    for (int n : p.notes) line(1, "NOTE", "@N" + std::to_string(n) + "@");
    cite(1, personSources);
    for (const AddressLine* a : p.addresses) {
      out += "1 RESI\n";
      // The address as its lines: label, street, city, zip. Readers take
      // the lines when no ADR1, CITY or POST stands under them.
      line(2, "ADDR", utf8(a->labelName + '\n' + a->street + '\n' + a->city + '\n' + a->zip));
      if (!a->homePhone.empty()) line(2, "PHON", utf8(a->homePhone));
      if (!a->workPhone.empty()) line(2, "PHON", utf8(a->workPhone));
      if (!a->memo.empty()) line(2, "NOTE", utf8(a->memo));
    }
  }
  for (std::size_t k = 0; k < order.size(); ++k) {
    const Family& f = families[order[k]];
    out += "0 @F" + std::to_string(k + 1) + "@ FAM\n";
    if (f.husband >= 0) line(1, "HUSB", "@I" + std::to_string(f.husband + 1) + "@");
    if (f.wife >= 0) line(1, "WIFE", "@I" + std::to_string(f.wife + 1) + "@");
    for (int ch : f.children) line(1, "CHIL", "@I" + std::to_string(ch + 1) + "@");
    // The notes of the family, or of its marriage, that the couple's
    // biographies hold (a family of one: with nobody named, partner -1).
    const auto familyNotes = [&](bool onMarriage) {
      std::vector<const std::string*> texts;
      for (int who : {f.husband, f.wife}) {
        const int other = who == f.husband ? f.wife : f.husband;
        if (who < 0) continue;
        for (const auto& n : people[static_cast<std::size_t>(who)].familyNotes)
          if (n.partner == other && n.onMarriage == onMarriage) texts.push_back(&n.text);
      }
      return texts;
    };
    const std::vector<const std::string*> marriageNotes = familyNotes(true);
    if (hasMarriage(f)) {
      const bool undated = isUndatedMarriage(f.date);
      // Married, nothing else known: GEDCOM's "Y" says so (lines under it would say it too).
      const bool bare = undated && f.place.empty() && marriageSources[k].empty() && marriageNotes.empty();
      out += bare ? "1 MARR Y\n" : "1 MARR\n";
      if (!f.date.empty() && !undated) line(2, "DATE", utf8(toGedcomDate(f.date, usa)));
      if (!f.place.empty()) line(2, "PLAC", utf8(f.place));
      // In file order: an import gives them all to one of the couple.
      std::sort(marriageSources[k].begin(), marriageSources[k].end());
      for (int s : marriageSources[k]) citeSource(2, s);
      for (const std::string* n : marriageNotes) line(2, "NOTE", utf8(*n));
    }
    for (int who : {f.husband, f.wife}) {
      const int other = who == f.husband ? f.wife : f.husband;
      if (who < 0) continue;
      for (const auto& e : people[static_cast<std::size_t>(who)].familyFacts) {
        if (e.partner != other) continue;
        writeFact(*e.event, e.value, e.type);
        for (const std::string& n : e.notes) line(2, "NOTE", utf8(n));
      }
    }
    for (const std::string* n : familyNotes(false)) line(1, "NOTE", utf8(*n));
    if (!hasMarriage(f))
      for (const std::string* n : marriageNotes) line(1, "NOTE", utf8(*n));  // no MARR to hold it
  }
  for (std::size_t k = 0; k < notes.size(); ++k)
    line(0, "@N" + std::to_string(k + 1) + "@ NOTE", utf8(joinLines(notes[k]->lines)));
  for (std::size_t k = 0; k < sources.size(); ++k) {
    if (sourceId[k] > ownSources) continue;
    out += "0 @S" + std::to_string(sourceId[k]) + "@ SOUR\n";
    const std::string title = sourceTitle(sources[k]->lines);
    if (!title.empty()) line(1, "TITL", utf8(title));
    line(1, "TEXT", utf8(joinLines(sources[k]->lines)));
  }
  for (std::size_t k = 0; k < sharedEntries.size(); ++k) {
    const BibliographyEntry& e = entries[sharedEntries[k]];
    out += "0 @S" + std::to_string(ownSources + 1 + static_cast<int>(k)) + "@ SOUR\n";
    line(1, "TITL", utf8(e.title));
    if (!e.more.empty()) line(1, "NOTE", utf8(joinLines(e.more)));
  }
  out += "0 TRLR\n";
  c.people = static_cast<int>(people.size());
  c.families = static_cast<int>(families.size());
  c.notes = static_cast<int>(notes.size());
  c.sources = ownSources + static_cast<int>(sharedEntries.size());
  return out;
}

}  // namespace rw::interchange
