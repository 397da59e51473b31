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
  std::array<std::optional<std::string>, kItemCount> wholeItem;        // and of the items
  std::vector<std::pair<const GedcomFact*, std::string>> facts;  // "BURIED: ..." lines of the biography
  struct FamilyFact {
    const GedcomFact* event;
    int partner;
    std::string value;
  };
  std::vector<FamilyFact> familyFacts;  // "DIVORCED (WITH #2): ..." lines
  struct FamilyNote {
    bool onMarriage;
    int partner;
    std::string text;
  };
  std::vector<FamilyNote> familyNotes;  // "NOTE ON THE FAMILY (WITH #2):" and its lines
};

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
        if (f.date.empty()) f.date = r->marriageDate[s];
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
    for (int ch : f.children) people[ch].parentFamilies.push_back(id);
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
      // "FULL BURIED: ..." beside an item that holds its beginning.
      for (std::size_t k = 0; k < kItemCount; ++k) {
        if (r->item[k].empty() || set.itemHeading[k].empty() || people[p].wholeItem[k]) continue;
        std::pair<std::size_t, std::size_t> at;
        const auto v = keptValue(b.lines, "FULL " + set.itemHeading[k], at);
        if (!v || v->substr(0, kItemLen) != r->item[k]) continue;
        people[p].wholeItem[k] = *v;
        for (std::size_t j = at.first; j < at.second; ++j) drop[j] = 1;
      }
      // Facts the import could not give an item: back to their events.
      for (std::size_t k = 0; k < b.lines.size(); ++k) {
        const std::size_t colon = b.lines[k].find(": ");
        const GedcomFact* fact = colon == std::string::npos ? nullptr : factOfHeading(b.lines[k].substr(0, colon));
        if (!fact || drop[k]) continue;
        std::pair<std::size_t, std::size_t> at;
        const auto v = keptValue({b.lines.begin() + static_cast<std::ptrdiff_t>(k), b.lines.end()}, fact->heading, at);
        if (!v || v->empty()) continue;
        people[p].facts.emplace_back(fact, *v);
        for (std::size_t j = k + at.first; j < k + at.second; ++j) drop[j] = 1;
      }
      // And a family's, when the couple is a family of the file.
      for (std::size_t k = 0; k < b.lines.size(); ++k) {
        const std::string& l = b.lines[k];
        const std::size_t with = l.find(" (WITH #"), close = l.find("): ");
        if (drop[k] || with == std::string::npos || close == std::string::npos || close < with) continue;
        const GedcomFact* event = familyEventOfHeading(l.substr(0, with));
        const int partner = personOf(l.substr(with + 8, close - with - 8));
        if (!event || partner < 0 || !couple.count(unordered(p, partner))) continue;
        std::pair<std::size_t, std::size_t> at;
        const auto v = keptValue({b.lines.begin() + static_cast<std::ptrdiff_t>(k), b.lines.end()},
                                 l.substr(0, close + 1), at);
        if (!v || v->empty()) continue;
        people[p].familyFacts.push_back({event, partner, *v});
        for (std::size_t j = k + at.first; j < k + at.second; ++j) drop[j] = 1;
      }
      // "NOTE ON THE FAMILY (WITH #2):" or "NOTE ON THE MARRIAGE (WITH #2):"
      // and the lines up to the next such heading: that family's note.
      const auto noteHeading = [](const std::string& l) {
        return l.size() > 2 && l.compare(l.size() - 2, 2, "):") == 0 && l.find(" (WITH #") != std::string::npos;
      };
      for (std::size_t k = 0; k < b.lines.size(); ++k) {
        const std::string& l = b.lines[k];
        const bool onMarriage = l.rfind("NOTE ON THE MARRIAGE (WITH #", 0) == 0;
        if (drop[k] || !noteHeading(l) || (!onMarriage && l.rfind("NOTE ON THE FAMILY (WITH #", 0) != 0)) continue;
        const std::size_t with = l.find(" (WITH #");
        const int partner = personOf(l.substr(with + 8, l.size() - 2 - with - 8));
        if (partner < 0 || !couple.count(unordered(p, partner))) continue;
        std::size_t end = k + 1;
        while (end < b.lines.size() && !drop[end] && !noteHeading(b.lines[end]) &&
               b.lines[end].find(" (WITH #") == std::string::npos)
          ++end;
        people[p].familyNotes.push_back(
            {onMarriage, partner, joinLines({b.lines.begin() + static_cast<std::ptrdiff_t>(k + 1),
                                             b.lines.begin() + static_cast<std::ptrdiff_t>(end)})});
        for (std::size_t j = k; j < end; ++j) drop[j] = 1;
        k = end - 1;
      }
      // "SECOND PARENTS: FATHER #5, MOTHER #6": a child of that family too.
      for (std::size_t k = 0; k < b.lines.size(); ++k) {
        const std::string& l = b.lines[k];
        if (drop[k] || l.rfind("SECOND PARENTS: ", 0) != 0) continue;
        const auto numberAfter = [&l](const char* label) {
          const std::size_t at = l.find(label);
          if (at == std::string::npos) return std::string();
          const std::size_t from = at + std::char_traits<char>::length(label);
          return l.substr(from, l.find(',', from) == std::string::npos ? l.npos : l.find(',', from) - from);
        };
        const std::string fatherNo = numberAfter("FATHER #"), motherNo = numberAfter("MOTHER #");
        const int f = personOf(fatherNo), m = personOf(motherNo);
        if ((!fatherNo.empty() && f < 0) || (!motherNo.empty() && m < 0) || (f < 0 && m < 0)) continue;
        const auto key = f >= 0 && m >= 0 ? unordered(f, m) : std::make_pair(f >= 0 ? -1 : -2, f >= 0 ? f : m);
        const auto it = couple.find(key);
        if (it == couple.end() || it->second < 0) continue;  // no such family: the line stays
        Family& fam = families[static_cast<std::size_t>(it->second)];
        if (std::find(fam.children.begin(), fam.children.end(), p) != fam.children.end()) continue;
        fam.children.push_back(p);
        people[p].parentFamilies.push_back(familyId[static_cast<std::size_t>(it->second)]);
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
  const auto writeFact = [&](const GedcomFact& fact, const std::string& value) {
    if (!fact.event) {
      line(1, fact.tag, utf8(value));
    } else if (value == "Y") {
      line(1, fact.tag, "Y");
    } else {
      std::string date, place;
      splitEventValue(value, date, place);
      out += "1 " + std::string(fact.tag) + "\n";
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
    const auto whole = [&p](KeptField f) -> const std::optional<std::string>& {
      return p.whole[static_cast<std::size_t>(f)];
    };
    line(1, "NAME", whole(KeptField::name) ? *whole(KeptField::name) : utf8(toGedcomName(p.name->name)));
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
      if (causeItem >= 0) line(2, "CAUS", utf8(r->item[causeItem]));
      cite(2, deathSources);
    }
    for (int k = 0; k < kItemCount && r; ++k) {
      if (r->item[k].empty() || k == causeItem || k == sexItem) continue;
      const std::string& heading = set.itemHeading[k];
      if (const GedcomFact* fact = factOfHeading(heading)) {
        writeFact(*fact, p.wholeItem[k] ? *p.wholeItem[k] : r->item[k]);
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
        default:
          line(1, "EVEN", utf8(r->item[k]));
          line(2, "TYPE", utf8(heading.empty() ? "ITEM " + std::to_string(k + 1) : heading));
          break;
      }
      if (auto it = itemSources.find(k); it != itemSources.end()) cite(2, it->second);
    }
    for (const auto& [fact, value] : p.facts) writeFact(*fact, value);
    line(1, "REFN", utf8(p.name->number));
    for (int f : p.families) line(1, "FAMS", "@F" + std::to_string(f) + "@");
    for (int f : p.parentFamilies) line(1, "FAMC", "@F" + std::to_string(f) + "@");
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
    if (hasMarriage(f)) {
      out += "1 MARR\n";
      if (!f.date.empty()) line(2, "DATE", utf8(toGedcomDate(f.date, usa)));
      if (!f.place.empty()) line(2, "PLAC", utf8(f.place));
      // In file order: an import gives them all to one of the couple.
      std::sort(marriageSources[k].begin(), marriageSources[k].end());
      for (int s : marriageSources[k]) citeSource(2, s);
    }
    const auto familyNotes = [&](bool onMarriage, int level) {
      for (int who : {f.husband, f.wife}) {
        const int other = who == f.husband ? f.wife : f.husband;
        if (who < 0 || other < 0) continue;
        for (const auto& n : people[static_cast<std::size_t>(who)].familyNotes)
          if (n.partner == other && n.onMarriage == onMarriage) line(level, "NOTE", utf8(n.text));
      }
    };
    if (hasMarriage(f)) familyNotes(true, 2);
    for (int who : {f.husband, f.wife}) {
      const int other = who == f.husband ? f.wife : f.husband;
      if (who < 0 || other < 0) continue;
      for (const auto& e : people[static_cast<std::size_t>(who)].familyFacts)
        if (e.partner == other) writeFact(*e.event, e.value);
    }
    familyNotes(false, 1);
    if (!hasMarriage(f)) familyNotes(true, 1);  // no MARR to hold it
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
