// GEDCOM into the formats: every INDI a name entry and a record (in file
// order), every FAM parents for its children and a spouse slot on the
// husband's record (the wife's when his four are taken: KINDESK shows a
// marriage on both forms from either record), NOTE and SOUR texts blocks
// in the order of their records, RESI address lines.
#include "interchange/gedcomImport.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <unordered_map>

#include "interchange/gedcomDate.h"
#include "interchange/gedcomExport.h"
#include "interchange/gedcomFacts.h"
#include "interchange/gedcomKeptLines.h"
#include "interchange/gedcomNames.h"
#include "interchange/gedcomReader.h"
#include "store/addressBook.h"
#include "store/bibliography.h"
#include "store/entryFiles.h"
#include "store/personEntries.h"
#include "store/personRecord.h"
#include "store/storedDate.h"

namespace rw::interchange {
namespace {

// The digits of the highest person number: a longer REFN is no number of ours.
constexpr std::size_t digitCount(long n) {
  std::size_t digits = 1;
  for (; n >= 10; n /= 10) ++digits;
  return digits;
}
constexpr std::size_t kHighestNumberDigits = digitCount(kHighestPersonNumber);

// What the store's fields keep; an item heading keeps as many as an item.
constexpr std::size_t kNameMax = kNameLen, kDateMax = kDateLen, kPlaceMax = kPlaceLen, kItemMax = kItemLen,
                      kHeadingMax = kItemLen;

const char* const kDefaultHeadings[] = {"CAUSE OF DEATH", "OCCUPATION", "CHURCH AFFILIATION"};

// The sources one record has cited so far: where each one's block is, and
// the pages it gave.
struct CitedSource {
  std::size_t at;
  std::set<std::string> pages;
};
using CitedSources = std::map<int, CitedSource>;

struct Block {
  int order;  // where its text stands in the file
  int person;
  std::vector<std::string> lines;
};

// One line of what the import keeps in a biography, wrapped as the editor
// wraps it; a bar, which would end a field of the entry file, becomes '!'.
void appendBiographyLine(std::vector<std::string>& to, std::string line) {
  for (auto& c : line)
    if (c == '|') c = '!';
  for (std::string& l : splitEntryLine(line)) to.push_back(std::move(l));
}

class Importer {
 public:
  Importer(const GedcomTree& tree, ImportReport& report) : t_(tree), r_(report) {}
  DataSet run();

 private:
  const GedcomNode& node(int i) const { return t_.nodes[static_cast<std::size_t>(i)]; }
  // A text value: "@@" is how GEDCOM writes one "@".
  std::string cp437(const std::string& raw) {
    std::string text = toCp437(raw, t_.charset, &r_.charactersChanged);
    for (auto at = text.find("@@"); at != std::string::npos; at = text.find("@@", at + 1)) text.erase(at, 1);
    return text;
  }
  std::string fit(std::string value, std::size_t max, const char* field) {
    if (value.size() <= max) return value;
    ++r_.cut[field];
    value.resize(max);
    return value;
  }
  // A date or place of node n; what the field cannot hold whole goes to a
  // line of person's biography when there is one for the field.
  std::string date(int n, int person = -1, KeptField field = KeptField::birthDate) {
    const std::string& raw = t_.childValue(n, "DATE");
    const int changed = r_.charactersChanged;
    const ImportedDate d = importedDate(cp437(raw), kDateMax);
    if (!d.whole) ++r_.cut["dates"];
    if (!d.whole || changed != r_.charactersChanged) keep(person, field, raw);
    return d.stored;
  }
  std::string place(int n, int person = -1, KeptField field = KeptField::birthPlace) {
    const std::string& raw = t_.childValue(n, "PLAC");
    const int changed = r_.charactersChanged;
    const std::string text = cp437(raw);
    if (text.size() > kPlaceMax || changed != r_.charactersChanged) keep(person, field, raw);
    return fit(text, kPlaceMax, "places");
  }
  // The whole value, as the file spells it, on a line of the person's biography.
  void keep(int person, KeptField field, const std::string& raw) {
    if (person < 0) return;
    const std::string value = t_.charset == GedcomCharset::utf8 ? keptSpelling(raw) : toCp437(raw, t_.charset);
    appendBiographyLine(kept_, keptLine(field, value));
  }
  std::vector<std::string> blockLines(const std::string& raw);
  void readPerson(int rec);
  // The note at node n (inline, or a link to a NOTE record) as a biography block of person.
  void addNote(int n, int person);
  void collectCitations(int n, int person, CitedSources& cited);
  // The title of the bibliography entry of SOUR record rec, written there the first time.
  std::string sharedSource(int rec);
  std::unordered_map<int, std::string> titleOfSource_;
  // Each person's first FAMC that names a family of the file listing them.
  std::unordered_map<int, std::string> firstParentFamily_;
  std::set<std::string> titlesTaken_;  // the keys of the bibliography's entries
  void readFamily(int rec);
  // What a family holds beyond its first marriage, as lines of the biography of owner.
  void familyLines(int rec, int marr, int owner, int partner);
  void readItemHeadings(int head);
  void chooseItemHeadings(const std::vector<int>& people);
  void readFact(int n, const GedcomFact& fact, PersonRecord& p);
  void keepFact(const std::string& heading, const std::string& value);
  int itemSlot(const std::string& heading);
  void setItem(PersonRecord& p, const std::string& heading, const std::string& value);

  const GedcomTree& t_;
  ImportReport& r_;
  DataSet set_;
  std::unordered_map<std::string, int> personOfXref_;
  std::unordered_map<std::string, int> recordOfXref_;  // NOTE and SOUR records
  std::vector<std::string> refn_;                      // the number each person asked for
  std::vector<Block> notes_, sources_;
  std::vector<std::string> kept_;  // the biography lines of the person being read
  std::vector<std::vector<AddressLine>> addresses_;
  struct Marriage {
    int husband, wife;
    std::string date, place;
    std::size_t sourcesFrom, sourcesTo;  // its citations in sources_
  };
  std::vector<Marriage> marriages_;
  void placeMarriageSources();
  std::array<bool, kItemCount> unnamedInUse_{};  // a slot without heading holds items ("ITEM n")
  bool ownHeadings_ = false;            // the file is one of ours: its headings are the set's
};

std::vector<std::string> Importer::blockLines(const std::string& raw) {
  std::vector<std::string> out;
  std::string text = cp437(raw);
  for (auto& c : text)
    if (c == '|') {
      c = '!';
      ++r_.cut["bars in text (made '!')"];
    }
  std::size_t from = 0;
  for (;;) {
    const std::size_t nl = text.find('\n', from);
    std::string line = text.substr(from, nl == std::string::npos ? text.npos : nl - from);
    // Lines longer than an entry line are wrapped as the editor wraps them.
    for (std::string& piece : splitEntryLine(line)) out.push_back(std::move(piece));
    if (nl == std::string::npos) break;
    from = nl + 1;
  }
  while (!out.empty() && out.back().empty()) out.pop_back();
  return out;
}

// Our own header lists the headings by slot; with it every heading goes
// back to the slot it came from, whatever order the people use them in.
void Importer::readItemHeadings(int head) {
  for (int c : node(head).children) {
    if (node(c).tag != "NOTE") continue;
    const std::string text = cp437(t_.text(c));
    const std::string marker = std::string(kItemHeadingsNote) + "\n";
    if (text.compare(0, marker.size(), marker) != 0) continue;
    ownHeadings_ = true;
    std::size_t from = marker.size();
    while (from <= text.size()) {
      std::size_t nl = text.find('\n', from);
      if (nl == std::string::npos) nl = text.size();
      const std::string l = text.substr(from, nl - from);
      from = nl + 1;
      if (l.empty() || l[0] < '1' || l[0] > '5' || (l.size() > 1 && l[1] != ' ')) continue;
      const std::string heading = l.size() > 2 ? fit(l.substr(2), kHeadingMax, "item headings") : "";
      bool twice = false;
      for (const auto& h : set_.itemHeading) twice = twice || (!heading.empty() && h == heading);
      if (!twice) set_.itemHeading[static_cast<std::size_t>(l[0] - '1')] = heading;
    }
    return;
  }
}

int Importer::itemSlot(const std::string& heading) {
  for (int k = 0; k < kItemCount; ++k)
    if (set_.itemHeading[k] == heading) return k;
  // What we write for a slot without heading.
  if (heading.size() == 6 && heading.compare(0, 5, "ITEM ") == 0 && heading[5] >= '1' && heading[5] <= '5') {
    const std::size_t k = static_cast<std::size_t>(heading[5] - '1');
    if (set_.itemHeading[k].empty()) {
      unnamedInUse_[k] = true;
      return static_cast<int>(k);
    }
  }
  for (int k = 0; k < 3; ++k) {
    if (heading == kDefaultHeadings[k]) {
      if (set_.itemHeading[k].empty() && !unnamedInUse_[static_cast<std::size_t>(k)]) {
        set_.itemHeading[k] = heading;
        return k;
      }
      break;
    }
  }
  // Others take the first slot that no default heading may want later.
  for (int pass = 0; pass < 2; ++pass) {
    for (int k = pass == 0 ? 3 : 0; k < kItemCount; ++k) {
      if (set_.itemHeading[k].empty() && !unnamedInUse_[static_cast<std::size_t>(k)]) {
        set_.itemHeading[k] = heading;
        return k;
      }
    }
  }
  return -1;
}

// A file of another program: the five headings are sex, then the facts
// the most people have (in the order they first come), each of the three
// usual ones in its usual slot.
void Importer::chooseItemHeadings(const std::vector<int>& people) {
  std::map<std::string, int> count;
  std::vector<std::string> order;
  for (int rec : people) {
    std::set<std::string> seen;
    bool birth = false;
    for (int c : node(rec).children) birth = birth || node(c).tag == "BIRT";
    auto add = [&](std::string heading) {
      if (heading.empty() || !seen.insert(heading).second) return;
      if (count[heading]++ == 0) order.push_back(heading);
    };
    for (int c : node(rec).children) {
      const std::string& tag = node(c).tag;
      if (tag == "SEX" && !node(c).value.empty()) add(kSexHeading);
      else if (tag == "OCCU") add("OCCUPATION");
      else if (tag == "RELI") add("CHURCH AFFILIATION");
      else if (tag == "DEAT" && !t_.childValue(c, "CAUS").empty()) add("CAUSE OF DEATH");
      else if (tag == "EVEN" || tag == "FACT") {
        std::string h = upperTrimmed(cp437(t_.childValue(c, "TYPE")));
        add(fit(h.empty() ? (tag == "EVEN" ? "EVENT" : "FACT") : h, kHeadingMax, "item headings"));
      } else if (const GedcomFact* f = factOfTag(tag); f && ((tag != "CHR" && tag != "BAPM") || birth)) {
        add(f->heading);
      }
    }
  }
  std::stable_sort(order.begin(), order.end(), [&](const std::string& a, const std::string& b) {
    if ((a == kSexHeading) != (b == kSexHeading)) return a == kSexHeading;
    return count[a] > count[b];
  });
  if (order.size() > std::size_t{kItemCount}) order.resize(kItemCount);
  std::vector<std::string> others;
  for (const std::string& h : order) {
    bool home = false;
    for (std::size_t k = 0; k < 3; ++k)
      if (h == kDefaultHeadings[k]) {
        set_.itemHeading[k] = h;
        home = true;
      }
    if (!home) others.push_back(h);
  }
  for (const std::string& h : others)
    for (std::size_t k : {3u, 4u, 0u, 1u, 2u})
      if (set_.itemHeading[k].empty()) {
        // A usual heading's slot only when the file has none of it.
        bool wanted = false;
        for (const std::string& o : order) wanted = wanted || (k < 3 && o == kDefaultHeadings[k]);
        if (wanted) continue;
        set_.itemHeading[k] = h;
        break;
      }
}

// A fact as a line of the biography: "BURIED: 12 MAR 1890, OLD MILL".
void Importer::keepFact(const std::string& heading, const std::string& value) {
  appendBiographyLine(kept_, heading + ": " + value);
  ++r_.inBiography[heading];
}

void Importer::readFact(int n, const GedcomFact& fact, PersonRecord& p) {
  std::string value, whole;
  if (fact.event) {
    const std::string rawDate = cp437(t_.childValue(n, "DATE")), rawPlace = cp437(t_.childValue(n, "PLAC"));
    const ImportedDate d = importedDate(rawDate, kDateMax);
    value = eventValue(cp437(t_.text(n)), d.stored, rawPlace);
    whole = eventValue(cp437(t_.text(n)), d.whole ? d.stored : rawDate, rawPlace);
  } else {
    value = whole = cp437(t_.text(n));
  }
  if (value.empty() && fact.event) value = whole = "Y";  // it happened: nothing more is known
  if (value.empty()) return;
  int slot = -1;
  for (int s = 0; s < 5; ++s)
    if (set_.itemHeading[static_cast<std::size_t>(s)] == fact.heading) slot = s;
  if (slot < 0 || !p.item[static_cast<std::size_t>(slot)].empty()) {
    keepFact(fact.heading, whole);
    return;
  }
  p.item[static_cast<std::size_t>(slot)] = fit(value, kItemMax, "items");
  if (whole != p.item[static_cast<std::size_t>(slot)]) keepFact("FULL " + std::string(fact.heading), whole);
}

void Importer::setItem(PersonRecord& p, const std::string& heading, const std::string& value) {
  if (value.empty()) return;
  const int k = itemSlot(fit(heading, kHeadingMax, "item headings"));
  if (k < 0) {
    keepFact(heading, value);  // beyond the five items
    return;
  }
  if (!p.item[static_cast<std::size_t>(k)].empty()) {
    ++r_.notPlaced["second facts of one kind"];
    return;
  }
  p.item[static_cast<std::size_t>(k)] = fit(value, kItemMax, "items");
}

std::string Importer::sharedSource(int rec) {
  if (const auto known = titleOfSource_.find(rec); known != titleOfSource_.end()) return known->second;
  BibliographyEntry e;
  std::string whole = cp437(t_.childValue(rec, "TITL"));
  for (auto& c : whole)
    if (c == '|' || c == '\n') c = c == '|' ? '!' : ' ';
  whole.erase(0, std::min(whole.find_first_not_of(' '), whole.size()));
  while (!whole.empty() && whole.back() == ' ') whole.pop_back();
  if (whole.empty()) whole = "SOURCE " + std::to_string(titleOfSource_.size() + 1);
  // The entry keeps the whole title; references name it by its key, which
  // two sources must not share: the later one's title gets its number.
  e.title = whole;
  for (int n = 2; titlesTaken_.count(bibliographyKey(e.title)); ++n) {
    if (n == 2) e.more.push_back(whole);
    e.title = whole.substr(0, kBibliographyKeyMax - 6) + " (" + std::to_string(n) + ")";
  }
  for (const char* tag : {"AUTH", "PUBL"}) {
    const std::string v = t_.childValue(rec, tag);
    if (!v.empty())
      for (std::string& l : blockLines(v)) e.more.push_back(std::move(l));
  }
  for (int s : node(rec).children)
    if (node(s).tag == "NOTE" && node(s).value.compare(0, 1, "@") != 0)
      for (std::string& l : blockLines(t_.text(s))) e.more.push_back(std::move(l));
  for (std::string& l : bibliographyLines(e)) set_.bibliography.push_back(std::move(l));
  titlesTaken_.insert(bibliographyKey(e.title));
  titleOfSource_.emplace(rec, bibliographyKey(e.title));
  return bibliographyKey(e.title);
}

void Importer::collectCitations(int n, int person, CitedSources& cited) {
  for (int c : node(n).children) {
    const GedcomNode& k = node(c);
    if (k.tag == "SOUR") {
      auto it = recordOfXref_.find(k.value);
      if (it != recordOfXref_.end()) {
        // One block per source; each other page cited from it adds a line.
        const int rec = it->second;
        const std::string page = t_.childValue(c, "PAGE");
        if (const auto known = cited.find(rec); known != cited.end()) {
          if (!page.empty() && known->second.pages.insert(page).second) {
            std::vector<std::string>& lines = sources_[known->second.at].lines;
            for (std::string& l : blockLines(page)) lines.push_back(std::move(l));
          }
          continue;
        }
        cited[rec] = {sources_.size(), {page}};
        std::string text = t_.childValue(rec, "TEXT");
        if (text.empty()) {
          // A source of its own: once in the bibliography, and named by
          // the reference, which keeps only what this citation adds.
          std::vector<std::string> lines{"~B SOURCE: " + sharedSource(rec) + " ~b"};
          if (!page.empty())
            for (std::string& l : blockLines(page)) lines.push_back(std::move(l));
          sources_.push_back({c, person, std::move(lines)});  // where it is cited: the record is shared
          continue;
        }
        if (text.empty()) {
          text = t_.childValue(rec, "TITL");
          for (const char* tag : {"AUTH", "PUBL"}) {
            const std::string v = t_.childValue(rec, tag);
            if (!v.empty()) text += (text.empty() ? "" : "\n") + v;
          }
          for (int s : node(rec).children)
            if (node(s).tag == "NOTE" && node(s).value.compare(0, 1, "@") != 0) text += "\n" + t_.text(s);
        }
        if (!page.empty()) text += "\n" + page;
        sources_.push_back({rec, person, blockLines(text)});
      } else if (!k.value.empty() && k.value[0] != '@') {
        sources_.push_back({c, person, blockLines(t_.text(c))});
      } else {
        ++r_.notPlaced["citations of sources not in the file"];
      }
    } else if (k.tag != "CONT" && k.tag != "CONC") {
      collectCitations(c, person, cited);
    }
  }
}

// A person's lines that hold no data of their own: links read with the
// families, citations read below, and a program's bookkeeping.
const std::set<std::string> kLinksAndBookkeeping = {"SEX",  "FAMS", "FAMC", "SOUR",
                                                    "CHAN", "RIN",  "_UID", "UID"};
const std::set<std::string> kEventsWithNotes = {"BIRT", "CHR",  "BAPM", "DEAT",
                                                "OCCU", "RELI", "EVEN", "FACT"};

void Importer::addNote(int n, int person) {
  const std::string& link = node(n).value;
  auto it = recordOfXref_.find(link);
  if (it != recordOfXref_.end()) {
    notes_.push_back({it->second, person, blockLines(t_.text(it->second))});
  } else if (!link.empty() && link[0] == '@') {
    ++r_.notPlaced["links to notes not in the file"];
  } else {
    notes_.push_back({n, person, blockLines(t_.text(n))});
  }
}

void Importer::readPerson(int rec) {
  const int index = static_cast<int>(set_.names.size());
  // Without an identifier nothing can link to the person (an empty link
  // must not find it).
  if (!node(rec).xref.empty()) personOfXref_.emplace(node(rec).xref, index);
  NameEntry name;
  PersonRecord p;
  std::string number;
  bool birthFromBaptism = false;  // a later BIRT takes the place of the baptism
  std::pair<std::size_t, std::size_t> baptismKept{};  // and of its biography lines
  int baptism = -1;
  for (int c : node(rec).children) {
    const GedcomNode& k = node(c);
    const std::string& tag = k.tag;
    if (tag == "NAME" && name.name.empty()) {
      const std::string raw = t_.text(c);
      const int changed = r_.charactersChanged;
      const std::string text = cp437(raw);
      name.name = fit(fromGedcomName(text), kNameMax, "names");
      if (changed != r_.charactersChanged || toGedcomName(name.name) != gedcomNameShape(text))
        keep(index, KeptField::name, raw);
    } else if (tag == "REFN") {
      const std::string type = t_.childValue(c, "TYPE");
      if (type == "GROUP") {
        name.group = fit(cp437(k.value), 1, "group codes");
      } else if (number.empty()) {
        number = k.value;
      }
    } else if (tag == "BIRT") {
      if ((p.birthDate.empty() && p.birthPlace.empty()) || birthFromBaptism) {
        if (birthFromBaptism) {
          kept_.erase(kept_.begin() + static_cast<std::ptrdiff_t>(baptismKept.first),
                      kept_.begin() + static_cast<std::ptrdiff_t>(baptismKept.second));
          readFact(baptism, *factOfTag(node(baptism).tag), p);  // the baptism is a fact of its own again
        }
        p.birthDate = date(c, index, KeptField::birthDate);
        p.birthPlace = place(c, index, KeptField::birthPlace);
        birthFromBaptism = false;
      } else {
        ++r_.notPlaced["second births"];
      }
    } else if (tag == "CHR" || tag == "BAPM") {
      if (p.birthDate.empty() && p.birthPlace.empty()) {
        baptism = c;
        baptismKept.first = kept_.size();
        p.birthDate = date(c, index, KeptField::birthDate);  // a baptism stands in for a birth not given
        p.birthPlace = place(c, index, KeptField::birthPlace);
        baptismKept.second = kept_.size();
        birthFromBaptism = true;
      } else {
        readFact(c, *factOfTag(tag), p);  // a baptism beside a birth
      }
    } else if (tag == "DEAT") {
      if (p.deathDate.empty() && p.deathPlace.empty()) {
        p.deathDate = date(c, index, KeptField::deathDate);
        p.deathPlace = place(c, index, KeptField::deathPlace);
        // "1 DEAT Y", or a death with nothing under it: died, date unknown.
        if (p.deathDate.empty() && p.deathPlace.empty()) p.deathDate = kUndatedDeath;
        setItem(p, "CAUSE OF DEATH", cp437(t_.childValue(c, "CAUS")));
      } else {
        ++r_.notPlaced["second deaths"];
      }
    } else if (tag == "OCCU") {
      setItem(p, "OCCUPATION", cp437(t_.text(c)));
    } else if (tag == "RELI") {
      setItem(p, "CHURCH AFFILIATION", cp437(t_.text(c)));
    } else if (tag == "EVEN" || tag == "FACT") {
      std::string heading = cp437(t_.childValue(c, "TYPE"));
      for (auto& ch : heading)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
      std::string value = cp437(t_.text(c));
      if (value.empty()) value = date(c);
      if (heading.empty()) heading = tag == "EVEN" ? "EVENT" : "FACT";
      setItem(p, heading, value);
    } else if (tag == "NOTE") {
      addNote(c, index);
    } else if (tag == "RESI") {
      const int addr = t_.child(c, "ADDR");
      AddressLine a;
      if (addr >= 0) {
        std::vector<std::string> lines = blockLines(t_.text(addr));
        const std::string adr1 = cp437(t_.childValue(addr, "ADR1"));
        const std::string city = cp437(t_.childValue(addr, "CITY"));
        const std::string post = cp437(t_.childValue(addr, "POST"));
        if (!adr1.empty() || !city.empty() || !post.empty()) {
          a.labelName = lines.empty() || lines[0] == adr1 ? name.name : lines[0];
          a.street = adr1;
          a.city = city;
          a.zip = post;
        } else {
          lines.resize(4);
          a.labelName = lines[0];
          a.street = lines[1];
          a.city = lines[2];
          a.zip = lines[3];
        }
      }
      std::vector<std::string> phones;
      for (int s : k.children)
        if (node(s).tag == "PHON") phones.push_back(cp437(node(s).value));
      if (phones.size() > 0) a.homePhone = phones[0];
      if (phones.size() > 1) a.workPhone = phones[1];
      if (phones.size() > 2) r_.notPlaced["third phone numbers"] += static_cast<int>(phones.size() - 2);
      const int memo = t_.child(c, "NOTE");
      if (memo >= 0) {
        std::string m = cp437(t_.text(memo));
        for (auto& ch : m)
          if (ch == '\n') ch = ' ';
        a.memo = fit(m, kAddressMemoChars, "address memos");
        a.hasMemo = true;
      }
      if (addr < 0 && phones.empty() && memo < 0) continue;  // a residence without an address: its place only
      a.labelName = fit(a.labelName, kAddressLabelChars, "address fields");
      a.street = fit(a.street, kAddressLabelChars, "address fields");
      a.city = fit(a.city, kAddressLabelChars, "address fields");
      a.zip = fit(a.zip, kAddressLabelChars, "address fields");
      a.homePhone = fit(a.homePhone, kPhoneChars, "phone numbers");
      a.workPhone = fit(a.workPhone, kPhoneChars, "phone numbers");
      addresses_[static_cast<std::size_t>(index)].push_back(a);
    } else if (tag == "SEX") {
      for (const auto& h : set_.itemHeading)
        if (h == kSexHeading && !k.value.empty()) setItem(p, kSexHeading, cp437(k.value));
    } else if (const GedcomFact* fact = factOfTag(tag)) {
      readFact(c, *fact, p);
    } else if (tag == "NAME") {
      ++r_.notPlaced["second names"];
    } else if (!kLinksAndBookkeeping.count(tag)) {
      ++r_.notPlaced[tag + " lines of people (not kept)"];
    }
    // A note under an event or fact goes to the biography like one of the person's own.
    if (kEventsWithNotes.count(tag))
      for (int s : k.children)
        if (node(s).tag == "NOTE") addNote(s, index);
  }
  if (!kept_.empty()) notes_.push_back({rec, index, std::move(kept_)});
  kept_.clear();
  CitedSources cited;
  collectCitations(rec, index, cited);
  name.birthDate = p.birthDate;
  set_.names.push_back(std::move(name));
  set_.records.push_back(std::move(p));
  refn_.push_back(number);
}

void Importer::readFamily(int rec) {
  ++r_.families;
  auto person = [&](const char* tag) {
    const int c = t_.child(rec, tag);
    if (c < 0) return -1;
    auto it = personOfXref_.find(node(c).value);
    if (it == personOfXref_.end()) {
      ++r_.notPlaced["family links to people not in the file"];
      return -1;
    }
    return it->second;
  };
  const int h = person("HUSB");
  int w = person("WIFE");
  if (w == h) w = -1;
  const int marr = t_.child(rec, "MARR");
  std::string mDate, mPlace;
  if (marr >= 0) {
    mDate = date(marr);
    mPlace = place(marr);
  }
  auto& recs = set_.records;
  auto& names = set_.names;
  int owner = h >= 0 ? h : w;  // whose references the family's citations become
  if (h >= 0 && w >= 0) {
    auto slot = [&](int owner, int other) {
      PersonRecord& p = recs[static_cast<std::size_t>(owner)];
      for (int s = 0; s < 4; ++s) {
        if (p.spouseNumber[s].empty()) {
          p.spouseNumber[s] = names[static_cast<std::size_t>(other)].number;
          p.marriageDate[s] = mDate;
          p.marriagePlace[s] = mPlace;
          return true;
        }
      }
      return false;
    };
    if (slot(h, w))
      owner = h;
    else if (slot(w, h))
      owner = w;
    else
      ++r_.notPlaced["marriages beyond four (a fifth marriage)"];
  } else if (!mDate.empty() || !mPlace.empty()) {
    ++r_.notPlaced["marriages with one partner only"];
  }
  for (int c : node(rec).children) {
    if (node(c).tag != "CHIL") continue;
    auto it = personOfXref_.find(node(c).value);
    if (it == personOfXref_.end()) {
      ++r_.notPlaced["family links to people not in the file"];
      continue;
    }
    const int ch = it->second;
    if (ch == h || ch == w) {
      ++r_.notPlaced["people given as their own parent"];
      continue;
    }
    PersonRecord& p = recs[static_cast<std::size_t>(ch)];
    // The family's parents go in whole or not at all: a father of one
    // family beside a mother of another would be a couple nobody named.
    const auto fits = [&](int parent, const std::string& slot) {
      return parent < 0 || slot.empty() || slot == names[static_cast<std::size_t>(parent)].number;
    };
    // A child's first FAMC names the family it was born to; another family
    // that lists it is a second one even when it comes first in the file.
    const auto first = firstParentFamily_.find(ch);
    const bool born = first == firstParentFamily_.end() || first->second == node(rec).xref;
    const bool placed = born && fits(h, p.fatherNumber) && fits(w, p.motherNumber);
    if (placed) {
      if (h >= 0) p.fatherNumber = names[static_cast<std::size_t>(h)].number;
      if (w >= 0) p.motherNumber = names[static_cast<std::size_t>(w)].number;
    } else {
      // A second parent family (adoptive parents, say): the child's
      // biography names them, and the export makes them a family again.
      std::string line = "SECOND PARENTS:";
      if (h >= 0) line += " FATHER #" + names[static_cast<std::size_t>(h)].number;
      if (w >= 0) line += std::string(h >= 0 ? "," : "") + " MOTHER #" + names[static_cast<std::size_t>(w)].number;
      notes_.push_back({c, ch, {line}});
      ++r_.inBiography["SECOND PARENTS"];
    }
  }
  familyLines(rec, marr, owner, owner == h ? w : h);
  CitedSources cited;
  const std::size_t from = sources_.size();
  collectCitations(rec, owner, cited);
  if (h >= 0 && w >= 0 && (!mDate.empty() || !mPlace.empty()))
    marriages_.push_back({h, w, mDate, mPlace, from, sources_.size()});
}

void Importer::familyLines(int rec, int marr, int owner, int partner) {
  if (owner < 0) return;
  std::vector<std::string> lines;
  const std::string with =
      partner >= 0 ? " (WITH #" + set_.names[static_cast<std::size_t>(partner)].number + ")" : std::string();
  const auto add = [&](const std::string& heading, std::string text) {
    appendBiographyLine(lines, heading + with + ": " + text);
    ++r_.inBiography[heading];
  };
  const auto notesOf = [&](int n, const char* heading) {
    for (int c : node(n).children) {
      if (node(c).tag != "NOTE") continue;
      const auto it = recordOfXref_.find(node(c).value);
      const bool linked = !node(c).value.empty() && node(c).value[0] == '@';
      if (linked && it == recordOfXref_.end()) {
        ++r_.notPlaced["links to notes not in the file"];
        continue;
      }
      lines.push_back(std::string(heading) + with + ":");  // the note's lines after it
      ++r_.inBiography[heading];
      for (std::string& l : blockLines(t_.text(linked ? it->second : c))) lines.push_back(std::move(l));
    }
  };
  for (int c : node(rec).children) {
    const std::string& tag = node(c).tag;
    if (c == marr) {
      notesOf(c, "NOTE ON THE MARRIAGE");
      continue;
    }
    if (tag == "NOTE") continue;
    if (const GedcomFact* e = familyEventOfTag(tag)) {
      std::string heading = e->heading;
      if (tag == "EVEN" && !t_.childValue(c, "TYPE").empty()) heading = upperTrimmed(cp437(t_.childValue(c, "TYPE")));
      const std::string rawDate = cp437(t_.childValue(c, "DATE"));
      std::string value = eventValue(cp437(t_.text(c)), rawDate, cp437(t_.childValue(c, "PLAC")));
      add(heading, value.empty() ? "Y" : value);
      notesOf(c, "NOTE ON IT");
    }
  }
  notesOf(rec, "NOTE ON THE FAMILY");
  if (!lines.empty()) notes_.push_back({rec, owner, std::move(lines)});
}

// A marriage reference goes to whichever of the couple cites it under this
// marriage on export: the one who held it may have had other marriages.
void Importer::placeMarriageSources() {
  std::unordered_map<int, std::vector<std::size_t>> of;  // person -> marriages, in file order
  for (std::size_t m = 0; m < marriages_.size(); ++m) {
    of[marriages_[m].husband].push_back(m);
    of[marriages_[m].wife].push_back(m);
  }
  for (std::size_t m = 0; m < marriages_.size(); ++m) {
    for (std::size_t b = marriages_[m].sourcesFrom; b < marriages_[m].sourcesTo; ++b) {
      Block& block = sources_[b];
      if (block.lines.empty()) continue;
      const int other = block.person == marriages_[m].husband ? marriages_[m].wife : marriages_[m].husband;
      for (int who : {block.person, other}) {
        std::vector<std::pair<std::string, std::string>> list;
        for (std::size_t k : of[who]) list.emplace_back(marriages_[k].date, marriages_[k].place);
        const int k = citedMarriage(block.lines[0], list);
        if (k >= 0 && of[who][static_cast<std::size_t>(k)] == m) {
          block.person = who;
          break;
        }
      }
    }
  }
}

DataSet Importer::run() {
  for (int rec : t_.records)
    if (!node(rec).xref.empty()) recordOfXref_.emplace(node(rec).xref, rec);
  for (int rec : t_.records)
    if (node(rec).tag == "HEAD") readItemHeadings(rec);
  // The sources of their own go to the bibliography in file order, those
  // nobody cites too: the export gives them all back in that order.
  for (int rec : t_.records)
    if (node(rec).tag == "SOUR" && t_.childValue(rec, "TEXT").empty()) sharedSource(rec);
  // People first: families and notes refer to them.
  std::vector<int> people;
  for (int rec : t_.records)
    if (node(rec).tag == "INDI") people.push_back(rec);
  if (people.size() > static_cast<std::size_t>(kHighestPersonNumber)) {
    r_.notPlaced["people beyond " + std::to_string(kHighestPersonNumber)] =
        static_cast<int>(people.size()) - static_cast<int>(kHighestPersonNumber);
    people.resize(kHighestPersonNumber);
  }
  if (!ownHeadings_) chooseItemHeadings(people);
  addresses_.resize(people.size());
  for (int rec : people) {
    if (node(rec).xref.empty()) {
      ++r_.notPlaced["INDI records without an identifier"];
    }
    readPerson(rec);
  }
  // Numbers: REFN when it is 1 to 9999 and nobody before took it.
  std::vector<char> taken(kHighestPersonNumber + 1);
  for (std::size_t k = 0; k < refn_.size(); ++k) {
    const std::string& n = refn_[k];
    bool digits = !n.empty() && n.size() <= kHighestNumberDigits && n[0] != '0';
    for (char c : n) digits = digits && c >= '0' && c <= '9';
    if (!digits || taken[static_cast<std::size_t>(std::stoi(n))]) continue;
    taken[static_cast<std::size_t>(std::stoi(n))] = 1;
    set_.names[k].number = n;
    ++r_.numbersKept;
  }
  int next = 1;
  for (auto& e : set_.names) {
    if (!e.number.empty()) continue;
    while (taken[static_cast<std::size_t>(next)]) ++next;
    taken[static_cast<std::size_t>(next)] = 1;
    e.number = std::to_string(next);
    ++r_.numbersAssigned;
  }
  for (std::size_t k = 0; k < set_.names.size(); ++k) set_.records[k].number = set_.names[k].number;

  for (int rec : t_.records) {
    if (node(rec).tag != "FAM") continue;
    for (int c : node(rec).children) {
      const auto it = node(c).tag == "CHIL" ? personOfXref_.find(node(c).value) : personOfXref_.end();
      if (it == personOfXref_.end() || firstParentFamily_.count(it->second)) continue;
      for (int f : node(people[static_cast<std::size_t>(it->second)]).children)
        if (node(f).tag == "FAMC") {
          if (node(f).value == node(rec).xref) firstParentFamily_.emplace(it->second, node(rec).xref);
          break;
        }
    }
  }
  for (int rec : t_.records)
    if (node(rec).tag == "FAM") readFamily(rec);
  placeMarriageSources();
  // The families the set holds, as the export finds them: couples, and the
  // parents of children who are no couple.
  std::set<std::pair<std::string, std::string>> held;
  for (const auto& p : set_.records)
    for (const auto& s : p.spouseNumber)
      if (!s.empty()) held.insert(std::minmax(p.number, s));
  for (const auto& p : set_.records) {
    if (!p.fatherNumber.empty() && !p.motherNumber.empty())
      held.insert(std::minmax(p.fatherNumber, p.motherNumber));
    else if (!p.fatherNumber.empty())
      held.insert({"", p.fatherNumber});
    else if (!p.motherNumber.empty())
      held.insert({"-", p.motherNumber});
  }
  r_.familiesHeld = static_cast<int>(held.size());

  auto blocks = [&](std::vector<Block>& from, std::vector<EntryBlock>& to) {
    std::stable_sort(from.begin(), from.end(),
                     [](const Block& a, const Block& b) { return a.order < b.order; });
    for (auto& b : from) {
      if (b.person < 0) continue;
      EntryBlock e;
      e.number = set_.names[static_cast<std::size_t>(b.person)].number;
      e.lines = std::move(b.lines);
      to.push_back(std::move(e));
    }
  };
  blocks(notes_, set_.biographies);
  blocks(sources_, set_.references);
  for (std::size_t k = 0; k < addresses_.size(); ++k) {
    for (auto& a : addresses_[k]) {
      a.number = set_.names[k].number;
      set_.addresses.push_back(std::move(a));
    }
  }
  set_.usaDateFormat = "N";
  r_.people = static_cast<int>(set_.names.size());
  r_.notes = static_cast<int>(set_.biographies.size());
  r_.sources = static_cast<int>(set_.references.size());
  r_.bibliography = static_cast<int>(titleOfSource_.size());
  r_.addresses = static_cast<int>(set_.addresses.size());
  return std::move(set_);
}

}  // namespace

int ImportReport::cutTotal() const {
  int n = 0;
  for (const auto& [k, v] : cut) n += v;
  return n;
}

int ImportReport::notPlacedTotal() const {
  int n = 0;
  for (const auto& [k, v] : notPlaced) n += v;
  return n;
}

std::string ImportReport::summary() const {
  std::string s = std::to_string(people) + " people (" + std::to_string(numbersKept) +
                  " kept their numbers, " + std::to_string(numbersAssigned) + " were given one), " +
                  std::to_string(familiesHeld) + " families" +
                  (familiesHeld != families ? " (from " + std::to_string(families) + " FAM records)" : "") + ", " +
                  std::to_string(notes) + " notes, " +
                  std::to_string(sources) + " references, " + std::to_string(bibliography) +
                  " sources in the bibliography, " + std::to_string(addresses) + " addresses\n";
  s += "character set: " + charset + "\n";
  if (charactersChanged)
    s += std::to_string(charactersChanged) + " characters not in code page 437 were changed\n";
  if (cut.empty()) {
    s += "nothing was cut\n";
  } else {
    s += "cut to fit: " + std::to_string(cutTotal()) + "\n";
    for (const auto& [what, n] : cut) s += "  " + what + ": " + std::to_string(n) + "\n";
  }
  if (!inBiography.empty()) {
    int n = 0;
    for (const auto& [what, k] : inBiography) n += k;
    s += "facts kept as lines of the biography: " + std::to_string(n) + "\n";
    for (const auto& [what, k] : inBiography) s += "  " + what + ": " + std::to_string(k) + "\n";
  }
  if (notPlaced.empty()) {
    s += "everything was placed\n";
  } else {
    s += "could not be placed: " + std::to_string(notPlacedTotal()) + "\n";
    for (const auto& [what, n] : notPlaced) s += "  " + what + ": " + std::to_string(n) + "\n";
  }
  if (incomplete) s += "the file looks incomplete (it ends without TRLR): what it holds was imported\n";
  if (!problems.empty()) {
    s += "problems in the file:\n";
    for (const auto& p : problems) s += "  " + p + "\n";
  }
  return s;
}

DataSet importGedcom(std::string_view bytes, ImportReport& report) {
  report = ImportReport{};
  const GedcomTree tree = parseGedcom(bytes);
  report.charset = tree.charsetName;
  report.problems = tree.problems;
  report.incomplete = !tree.hasTrailer;
  if (tree.badLines) report.notPlaced["lines not understood"] = tree.badLines;
  Importer importer(tree, report);
  return importer.run();
}

}  // namespace rw::interchange
