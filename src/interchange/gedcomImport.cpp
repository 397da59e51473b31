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

// The index is the slot each heading belongs to. readPerson passes these same spellings for DEAT,
// OCCU and RELI, so the two places must change together.
const char* const kDefaultHeadings[] = {"CAUSE OF DEATH", "OCCUPATION", "CHURCH AFFILIATION"};

// The sources one record has cited so far: where each one's block is, and
// the pages it gave.
struct CitedSource {
  // An index into sources_ and not a pointer, since that vector grows while citations are being
  // collected.
  std::size_t at;
  // Raw PAGE values, compared before conversion; holds an empty string when the first citation
  // gave no page.
  std::set<std::string> pages;
};
using CitedSources = std::map<int, CitedSource>;

// person is an index into set_.names, or -1 for a family with neither partner known; run() leaves
// such blocks out.
struct Block {
  // A node index, which rises in file order. For a linked NOTE or SOUR it is that of the record,
  // not of the line that cites it.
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
  Importer(const GedcomTree& tree, ImportReport& report)
      : t_(tree), r_(report), marks_(tree.nodes.size(), LineDestination::notKept) {}
  DataSet run();

 private:
  const GedcomNode& node(int i) const { return t_.nodes[static_cast<std::size_t>(i)]; }
  // Where the line of node n went; a node nobody marks was not kept.
  void mark(int n, LineDestination d) {
    if (n >= 0) marks_[static_cast<std::size_t>(n)] = d;
  }
  void markChild(int n, std::string_view tag, LineDestination d) { mark(t_.child(n, tag), d); }
  // An event stored whole: its line, its date and its place, and an
  // address that only parts the place again (City, State, Country).
  void markEvent(int n, LineDestination d) {
    mark(n, d);
    markChild(n, "DATE", d);
    markChild(n, "PLAC", d);
    const int addr = t_.child(n, "ADDR");
    if (addr >= 0 && addressInPlace(addr, t_.childValue(n, "PLAC"))) markAll(addr, d);
  }
  bool addressInPlace(int addr, const std::string& place) const {
    if (place.empty()) return false;
    if (!node(addr).value.empty() && place.find(node(addr).value) == std::string::npos) return false;
    for (int c : node(addr).children)
      if (!node(c).value.empty() && place.find(node(c).value) == std::string::npos) return false;
    return true;
  }
  // A fact stored: an event with its date and place, a text alone.
  void markFact(int n, const GedcomFact& fact, LineDestination d) {
    if (fact.event)
      markEvent(n, d);
    else
      mark(n, d);
  }
  // n and every line under it.
  void markAll(int n, LineDestination d) {
    mark(n, d);
    for (int c : node(n).children) markAll(c, d);
  }
  // A person's FAMS and FAMC lines that the families hold, and a SEX that
  // the person's being a father ('M') or a mother ('F') says.
  void markLinks(int rec, char sexOfRole);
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
    appendBiographyLine(kept_, keptLine(field, spelled(raw)));
  }
  // The value as the file spells it, letters code page 437 lacks written
  // as character references.
  std::string spelled(const std::string& raw) const {
    return keptSpelling(t_.charset == GedcomCharset::utf8 ? raw : gedcomTextToUtf8(raw, t_.charset));
  }
  // The parts of NAME line n that other programs repeat under it (GIVN,
  // SURN, ...): where the name went, when the name holds them.
  void markNameParts(int n, const std::string& raw, LineDestination d) {
    for (int part : node(n).children) {
      const GedcomNode& k = node(part);
      const bool piece =
          k.tag == "GIVN" || k.tag == "SURN" || k.tag == "NPFX" || k.tag == "SPFX" || k.tag == "NSFX";
      if (piece && !k.value.empty() && raw.find(k.value) != std::string::npos) mark(part, d);
    }
  }
  std::vector<std::string> blockLines(const std::string& raw);
  void readPerson(int rec);
  // The note at node n (inline, or a link to a NOTE record) as a biography block of person.
  void addNote(int n, int person);
  void collectCitations(int n, int person, CitedSources& cited);
  // The lines of the note at n (inline or a link to a NOTE record), marked
  // as gone to d; nothing when it links to no note.
  std::vector<std::string> keptNote(int n, LineDestination d);
  // The notes under a citation and the text it copies out (DATA TEXT),
  // after the lines of its reference block.
  void citationNotes(int citation, std::vector<std::string>& lines, LineDestination kept);
  // The title of the bibliography entry of SOUR record rec, written there the first time.
  std::string sharedSource(int rec);
  std::unordered_map<int, std::string> titleOfSource_;
  // Each person's first FAMC that names a family of the file listing them.
  std::unordered_map<int, std::string> firstParentFamily_;
  std::vector<int> personNode_;        // each person's INDI record
  std::set<std::string> titlesTaken_;  // the keys of the bibliography's entries
  void readFamily(int rec);
  // What a family holds beyond its first marriage, as lines of the biography of owner.
  void familyLines(int rec, int marr, int owner, int partner);
  void readItemHeadings(int head);
  void chooseItemHeadings(const std::vector<int>& people);
  void readFact(int n, const GedcomFact& fact, PersonRecord& p);
  void keepFact(const std::string& heading, const std::string& value);
  // The age, cause and agency under event n as biography lines, by the
  // heading the export knows the event by ("DEATH", "BURIED"); for a fact
  // whose value is a text (ofText), its date and place too. What the
  // fields or items hold already (a cause of death) is passed over.
  void keepDetails(int n, const std::string& heading, bool ofText = false);
  // An ADDR's lines and parts (ADR1, CITY, CTRY, ...) as one line, each once.
  std::string addressText(int addr);
  int itemSlot(const std::string& heading);
  // Where the value went: an item, a biography line, or not kept.
  LineDestination setItem(PersonRecord& p, const std::string& heading, const std::string& value);

  const GedcomTree& t_;
  ImportReport& r_;
  std::vector<LineDestination> marks_;  // one for each node of t_
  DataSet set_;
  std::unordered_map<std::string, int> personOfXref_;
  std::unordered_map<std::string, int> recordOfXref_;  // NOTE and SOUR records
  std::vector<std::string> refn_;                      // the number each person asked for
  std::vector<int> numberLine_;                        // and its REFN line, or -1
  std::vector<Block> notes_, sources_;
  std::vector<std::string> kept_;  // the biography lines of the person being read
  std::vector<std::vector<AddressLine>> addresses_;
  struct Marriage {
    int husband, wife;
    std::string date, place;
    // A half-open range, valid only while sources_ keeps its order: placeMarriageSources() has to
    // run before the blocks are sorted.
    std::size_t sourcesFrom, sourcesTo;  // its citations in sources_
  };
  std::vector<Marriage> marriages_;
  void placeMarriageSources();
  std::array<bool, kItemCount> unnamedInUse_{};  // a slot without heading holds items ("ITEM n")
  bool ownHeadings_ = false;            // the file is one of ours: its headings are the set's
};

// Turns raw text into the lines of an entry: converted, bars replaced, split at line ends,
// wrapped, and without blank lines at the end. Blank lines between paragraphs are not trimmed.
// Empty text can give an empty list, so callers must not count on a first line.
std::vector<std::string> Importer::blockLines(const std::string& raw) {
  std::vector<std::string> out;
  std::string text = cp437(raw);
  for (auto& c : text)
    if (c == '|') {
      // One character for one, and before the wrapping, so line lengths are not affected.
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
  if (heading.size() == 6 && heading.compare(0, 5, "ITEM ") == 0 && heading[5] >= '1' &&
      heading[5] < '1' + kItemCount) {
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

std::string Importer::addressText(int addr) {
  std::string out;
  const auto add = [&out](std::string_view part) {
    if (!part.empty() && out.find(part) == std::string::npos) out += (out.empty() ? "" : ", ") + std::string(part);
  };
  const std::string lines = t_.text(addr);
  for (std::size_t from = 0; from <= lines.size();) {
    const std::size_t nl = std::min(lines.find('\n', from), lines.size());
    add(std::string_view(lines).substr(from, nl - from));
    from = nl + 1;
  }
  for (int c : node(addr).children)
    if (node(c).tag != "CONT" && node(c).tag != "CONC") add(node(c).value);
  return cp437(out);
}

void Importer::keepDetails(int n, const std::string& heading, bool ofText) {
  for (int c : node(n).children) {
    const EventDetail* d = eventDetailOfTag(node(c).tag);
    if (!d || (d->ofTextOnly && !ofText) || marks_[static_cast<std::size_t>(c)] != LineDestination::notKept ||
        (node(n).tag == "DEAT" && node(c).tag == "CAUS"))  // the cause of death is an item
      continue;
    const std::string value = node(c).tag == "ADDR" ? addressText(c) : cp437(t_.text(c));
    if (value.empty()) continue;
    appendBiographyLine(kept_, eventDetailLine(*d, heading, value));
    markAll(c, LineDestination::biography);
  }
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
    markFact(n, fact, LineDestination::biography);
    keepDetails(n, fact.heading, !fact.event);
    return;
  }
  p.item[static_cast<std::size_t>(slot)] = fit(value, kItemMax, "items");
  markFact(n, fact, LineDestination::item);
  if (whole != p.item[static_cast<std::size_t>(slot)]) keepFact("FULL " + std::string(fact.heading), whole);
  keepDetails(n, fact.heading, !fact.event);
}

LineDestination Importer::setItem(PersonRecord& p, const std::string& heading, const std::string& value) {
  if (value.empty()) return LineDestination::notKept;
  const int k = itemSlot(fit(heading, kHeadingMax, "item headings"));
  if (k < 0) {
    keepFact(heading, value);  // beyond the five items
    return LineDestination::biography;
  }
  if (!p.item[static_cast<std::size_t>(k)].empty()) {
    ++r_.notPlaced["second facts of one kind"];
    return LineDestination::notKept;
  }
  p.item[static_cast<std::size_t>(k)] = fit(value, kItemMax, "items");
  // A value cut to fit keeps its whole text beside the item, as a fact of the table does.
  if (value != p.item[static_cast<std::size_t>(k)])
    keepFact("FULL " + set_.itemHeading[static_cast<std::size_t>(k)], value);
  return LineDestination::item;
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
  mark(rec, LineDestination::bibliography);
  markChild(rec, "TITL", LineDestination::bibliography);
  for (const char* tag : {"AUTH", "PUBL"}) {
    const std::string v = t_.childValue(rec, tag);
    if (!v.empty())
      for (std::string& l : blockLines(v)) e.more.push_back(std::move(l));
    markChild(rec, tag, LineDestination::bibliography);
  }
  // Its notes, inline or records of their own, follow the title.
  for (int s : node(rec).children)
    if (node(s).tag == "NOTE")
      for (std::string& l : keptNote(s, LineDestination::bibliography)) e.more.push_back(std::move(l));
  for (std::string& l : bibliographyLines(e)) set_.bibliography.push_back(std::move(l));
  titlesTaken_.insert(bibliographyKey(e.title));
  titleOfSource_.emplace(rec, bibliographyKey(e.title));
  return bibliographyKey(e.title);
}

std::vector<std::string> Importer::keptNote(int n, LineDestination d) {
  int text = n;
  if (node(n).value.compare(0, 1, "@") == 0) {
    const auto it = recordOfXref_.find(node(n).value);
    if (it == recordOfXref_.end() || node(it->second).tag != "NOTE") return {};
    text = it->second;
  }
  mark(n, d);
  // A note record cited by several keeps the place it went first.
  if (text != n && marks_[static_cast<std::size_t>(text)] == LineDestination::notKept) mark(text, d);
  return blockLines(t_.text(text));
}

void Importer::citationNotes(int citation, std::vector<std::string>& lines, LineDestination kept) {
  for (int s : node(citation).children) {
    if (node(s).tag == "NOTE")
      for (std::string& l : keptNote(s, kept)) lines.push_back(std::move(l));
    if (node(s).tag != "DATA") continue;
    // The words of the source the citation copies out.
    for (int d : node(s).children) {
      if (node(d).tag != "TEXT") continue;
      for (std::string& l : blockLines(t_.text(d))) lines.push_back(std::move(l));
      mark(s, kept);
      mark(d, kept);
    }
  }
}

void Importer::collectCitations(int n, int person, CitedSources& cited) {
  // A block of nobody is not written: its lines are not kept.
  const LineDestination kept = person >= 0 ? LineDestination::reference : LineDestination::notKept;
  for (int c : node(n).children) {
    const GedcomNode& k = node(c);
    if (k.tag == "SOUR") {
      auto it = recordOfXref_.find(k.value);
      if (it != recordOfXref_.end()) {
        // One block per source; each other page cited from it adds a line.
        const int rec = it->second;
        const std::string page = t_.childValue(c, "PAGE");
        mark(c, kept);
        markChild(c, "PAGE", kept);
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
          citationNotes(c, lines, kept);
          sources_.push_back({c, person, std::move(lines)});  // where it is cited: the record is shared
          continue;
        }
        // A source with a text of its own: its text is the reference, and
        // its title when it is the text's beginning (as we write them).
        if (person >= 0) {
          mark(rec, kept);
          markChild(rec, "TEXT", kept);
          std::string plain;  // the text without its markup ("~B")
          for (std::size_t at = 0; at < text.size(); ++at)
            if (text[at] == '~' && at + 1 < text.size())
              ++at;
            else
              plain.push_back(text[at]);
          const std::string title = t_.childValue(rec, "TITL");
          if (!title.empty() && plain.find(title) != std::string::npos) markChild(rec, "TITL", kept);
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
        citationNotes(c, sources_.back().lines, kept);
      } else if (!k.value.empty() && k.value[0] != '@') {
        sources_.push_back({c, person, blockLines(t_.text(c))});
        mark(c, kept);
      } else {
        ++r_.notPlaced["citations of sources not in the file"];
      }
    } else if (k.tag != "CONT" && k.tag != "CONC") {
      collectCitations(c, person, cited);
    }
  }
}

// RESI is absent because its note becomes the address memo instead.
const std::set<std::string> kEventsWithNotes = {"BIRT", "CHR",  "BAPM", "DEAT",
                                                "OCCU", "RELI", "EVEN", "FACT"};

void Importer::addNote(int n, int person) {
  const std::string& link = node(n).value;
  auto it = recordOfXref_.find(link);
  if (it != recordOfXref_.end()) {
    notes_.push_back({it->second, person, blockLines(t_.text(it->second))});
    mark(n, LineDestination::biography);
    if (marks_[static_cast<std::size_t>(it->second)] == LineDestination::notKept)
      mark(it->second, LineDestination::biography);
  } else if (!link.empty() && link[0] == '@') {
    ++r_.notPlaced["links to notes not in the file"];
  } else {
    notes_.push_back({n, person, blockLines(t_.text(n))});
    mark(n, LineDestination::biography);
  }
}

void Importer::readPerson(int rec) {
  const int index = static_cast<int>(set_.names.size());
  // Without an identifier nothing can link to the person (an empty link
  // must not find it).
  if (!node(rec).xref.empty()) personOfXref_.emplace(node(rec).xref, index);
  mark(rec, LineDestination::header);
  int numberLine = -1;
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
      mark(c, LineDestination::field);
      markNameParts(c, raw, LineDestination::field);
      // A nickname or a title the name does not hold: a line of its own.
      for (int part : k.children) {
        const NamePart* np = namePartOfTag(node(part).tag);
        if (!np || node(part).value.empty() || marks_[static_cast<std::size_t>(part)] != LineDestination::notKept)
          continue;
        appendBiographyLine(kept_, std::string(np->label) + ": " + spelled(t_.text(part)));
        mark(part, LineDestination::biography);
      }
    } else if (tag == "REFN") {
      const std::string type = t_.childValue(c, "TYPE");
      if (type == "GROUP") {
        name.group = fit(cp437(k.value), 1, "group codes");
        markAll(c, LineDestination::field);
      } else if (number.empty()) {
        number = k.value;
        numberLine = c;  // marked when the number is the person's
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
        markEvent(c, LineDestination::field);
        keepDetails(c, "BIRTH");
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
        markEvent(c, LineDestination::field);
        keepDetails(c, "BIRTH");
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
        markEvent(c, LineDestination::field);
        markChild(c, "CAUS", setItem(p, "CAUSE OF DEATH", cp437(t_.childValue(c, "CAUS"))));
        keepDetails(c, "DEATH");
      } else {
        ++r_.notPlaced["second deaths"];
      }
    } else if (tag == "OCCU" || tag == "RELI") {
      const std::string heading = tag == "OCCU" ? "OCCUPATION" : "CHURCH AFFILIATION";
      const LineDestination d = setItem(p, heading, cp437(t_.text(c)));
      mark(c, d);
      if (d != LineDestination::notKept) keepDetails(c, heading, true);
    } else if (tag == "EVEN" || tag == "FACT") {
      std::string heading = cp437(t_.childValue(c, "TYPE"));
      for (auto& ch : heading)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
      std::string value = cp437(t_.text(c));
      const bool dated = value.empty();
      if (dated) value = date(c);
      if (heading.empty()) heading = tag == "EVEN" ? "EVENT" : "FACT";
      const LineDestination d = setItem(p, heading, value);
      mark(c, d);
      markChild(c, "TYPE", d);  // the heading
      if (dated) markChild(c, "DATE", d);
      if (d != LineDestination::notKept) keepDetails(c, heading.substr(0, kHeadingMax), true);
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
      mark(c, LineDestination::address);
      mark(addr, LineDestination::address);
      for (const char* part : {"ADR1", "CITY", "POST"})
        if (addr >= 0) markChild(addr, part, LineDestination::address);
      int phone = 0;
      for (int s : k.children)
        if (node(s).tag == "PHON" && phone++ < 2) mark(s, LineDestination::address);
      mark(memo, LineDestination::address);
    } else if (tag == "SEX") {
      for (const auto& h : set_.itemHeading)
        if (h == kSexHeading && !k.value.empty()) mark(c, setItem(p, kSexHeading, cp437(k.value)));
    } else if (const GedcomFact* fact = factOfTag(tag)) {
      readFact(c, *fact, p);
    } else if (tag == "NAME") {
      const std::string raw = t_.text(c);
      if (!raw.empty()) {
        appendBiographyLine(kept_, std::string(kOtherNameLabel) + ": " + spelled(raw));
        ++r_.inBiography[kOtherNameLabel];
        mark(c, LineDestination::biography);
        markNameParts(c, raw, LineDestination::biography);
      }
    }  // anything else is not kept: the log counts its lines by tag
    // A note under an event or fact goes to the biography like one of the
    // person's own; so does one under the name.
    const bool kept = marks_[static_cast<std::size_t>(c)] != LineDestination::notKept;
    if (kEventsWithNotes.count(tag) || (kept && (factOfTag(tag) || c == t_.child(rec, "NAME"))))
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
  numberLine_.push_back(numberLine);
}

void Importer::readFamily(int rec) {
  ++r_.families;
  mark(rec, LineDestination::header);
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
    // "1 MARR Y", or a marriage with nothing under it that says when or
    // where: they married, date unknown.
    if (mDate.empty() && mPlace.empty()) mDate = kUndatedMarriage;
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
    bool married = true;
    if (slot(h, w)) {
      owner = h;
    } else if (slot(w, h)) {
      owner = w;
    } else {
      married = false;
      ++r_.notPlaced["marriages beyond four (a fifth marriage)"];
    }
    if (married) {
      markChild(rec, "HUSB", LineDestination::field);
      markChild(rec, "WIFE", LineDestination::field);
      if (marr >= 0) markEvent(marr, LineDestination::field);
    }
  } else if (marr >= 0 && owner < 0) {
    ++r_.notPlaced["marriages of families without partners"];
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
    // How the child is the family's (PEDI under the child's FAMC of it):
    // birth goes without saying for the parents of the record.
    std::string pedigree;
    int pedigreeNode = -1;
    for (int f : node(personNode_[static_cast<std::size_t>(ch)]).children)
      if (node(f).tag == "FAMC" && node(f).value == node(rec).xref && pedigreeNode < 0) {
        pedigreeNode = t_.child(f, "PEDI");
        pedigree = cp437(t_.childValue(f, "PEDI"));
      }
    if (placed) {
      if (h >= 0) p.fatherNumber = names[static_cast<std::size_t>(h)].number;
      if (w >= 0) p.motherNumber = names[static_cast<std::size_t>(w)].number;
      mark(c, LineDestination::field);
      if (h >= 0) markChild(rec, "HUSB", LineDestination::field);
      if (w >= 0) markChild(rec, "WIFE", LineDestination::field);
      if (!upperTrimmed(pedigree).empty() && upperTrimmed(pedigree) != "BIRTH") {
        std::vector<std::string> lines;
        appendBiographyLine(lines, pedigreeLine(pedigree));
        notes_.push_back({c, ch, std::move(lines)});
        ++r_.inBiography["PEDIGREE"];
        mark(pedigreeNode, LineDestination::biography);
      } else if (pedigreeNode >= 0) {
        mark(pedigreeNode, LineDestination::field);  // by birth: the parents' fields say it
      }
    } else {
      // A second parent family (adoptive parents, say): the child's
      // biography names them, and the export makes them a family again.
      std::vector<std::string> lines;
      appendBiographyLine(
          lines, secondParentsLine({h >= 0 ? names[static_cast<std::size_t>(h)].number : "",
                                    w >= 0 ? names[static_cast<std::size_t>(w)].number : "", pedigree}));
      notes_.push_back({c, ch, std::move(lines)});
      ++r_.inBiography["SECOND PARENTS"];
      mark(c, LineDestination::biography);
      if (pedigreeNode >= 0) mark(pedigreeNode, LineDestination::biography);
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
  const std::string with = " (WITH " +
                           (partner >= 0 ? "#" + set_.names[static_cast<std::size_t>(partner)].number
                                         : std::string(kNobodyNamed)) +
                           ")";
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
      mark(c, LineDestination::biography);
      if (linked && marks_[static_cast<std::size_t>(it->second)] == LineDestination::notKept)
        mark(it->second, LineDestination::biography);
    }
  };
  const auto event = [&](int c, const std::string& heading) {
    // In the set's form when that gives the same GEDCOM back, as a
    // person's facts are ("BET 1869 AND 1870" as 1869-1870): the export
    // reads the date of the line in that form.
    const std::string rawDate = cp437(t_.childValue(c, "DATE"));
    const ImportedDate d = importedDate(rawDate, kDateMax);
    std::string value =
        eventValue(cp437(t_.text(c)), d.whole ? d.stored : rawDate, cp437(t_.childValue(c, "PLAC")));
    add(heading, value.empty() ? "Y" : value);
    markEvent(c, LineDestination::biography);
    notesOf(c, "NOTE ON IT");
  };
  for (int c : node(rec).children) {
    const std::string& tag = node(c).tag;
    if (c == marr && partner >= 0) {
      notesOf(c, "NOTE ON THE MARRIAGE");  // the marriage itself is in the spouse slot
    } else if (c == marr) {
      event(c, loneMarriage()->heading);
    } else if (const GedcomFact* e = tag == "NOTE" ? nullptr : familyEventOfTag(tag)) {
      std::string heading = e->heading;
      if (tag == "EVEN" && !t_.childValue(c, "TYPE").empty()) heading = upperTrimmed(cp437(t_.childValue(c, "TYPE")));
      event(c, heading);
      if (tag == "EVEN") markChild(c, "TYPE", LineDestination::biography);  // the heading
    }
  }
  notesOf(rec, "NOTE ON THE FAMILY");
  if (!lines.empty()) notes_.push_back({rec, owner, std::move(lines)});
}

// A marriage reference goes to whichever of the couple cites it under this
// marriage on export: the one who held it may have had other marriages.
void Importer::placeMarriageSources() {
  // Their order matters: a position in a person's list is what citedMarriage returns below.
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
      // The present holder is tried first, then the partner; if neither matches, the block stays
      // where it is.
      for (int who : {block.person, other}) {
        std::vector<std::pair<std::string, std::string>> list;
        for (std::size_t k : of[who]) list.emplace_back(marriages_[k].date, marriages_[k].place);
        const int k = citedMarriage(block.lines[0], list);
        // k counts within this person's own marriages. If those are marriages 0 and 2 of the file,
        // k = 1 means marriage 2.
        if (k >= 0 && of[who][static_cast<std::size_t>(k)] == m) {
          block.person = who;
          break;
        }
      }
    }
  }
}

void Importer::markLinks(int rec, char sexOfRole) {
  const std::string& self = node(rec).xref;
  for (int c : node(rec).children) {
    const GedcomNode& k = node(c);
    if (k.tag == "SEX" && sexOfRole && marks_[static_cast<std::size_t>(c)] == LineDestination::notKept &&
        k.value.size() == 1 && (k.value[0] & ~0x20) == sexOfRole)
      mark(c, LineDestination::field);  // being a father or a mother says it
    if (k.tag != "FAMS" && k.tag != "FAMC") continue;
    // A link the family's own lines hold: HUSB or WIFE, or CHIL, kept.
    const auto fam = recordOfXref_.find(k.value);
    if (fam == recordOfXref_.end() || node(fam->second).tag != "FAM") continue;
    for (int f : node(fam->second).children) {
      const GedcomNode& l = node(f);
      const bool names = k.tag == "FAMS" ? l.tag == "HUSB" || l.tag == "WIFE" : l.tag == "CHIL";
      if (names && l.value == self && marks_[static_cast<std::size_t>(f)] != LineDestination::notKept) {
        mark(c, LineDestination::header);
        break;
      }
    }
  }
}

DataSet Importer::run() {
  for (int rec : t_.records)
    if (!node(rec).xref.empty()) recordOfXref_.emplace(node(rec).xref, rec);
  // The header, the submitter it names and the trailer: no data of the set.
  for (int rec : t_.records)
    if (node(rec).tag == "HEAD" || node(rec).tag == "TRLR" || node(rec).tag == "SUBM")
      markAll(rec, LineDestination::header);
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
  personNode_ = people;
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
    markAll(numberLine_[k], LineDestination::field);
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
  {
    std::set<std::string> fathers, mothers;
    for (const auto& p : set_.records) {
      if (!p.fatherNumber.empty()) fathers.insert(p.fatherNumber);
      if (!p.motherNumber.empty()) mothers.insert(p.motherNumber);
    }
    for (std::size_t k = 0; k < people.size(); ++k) {
      const std::string& number = set_.names[k].number;
      const bool father = fathers.count(number) > 0, mother = mothers.count(number) > 0;
      markLinks(people[k], father == mother ? '\0' : father ? 'M' : 'F');
    }
  }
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
  r_.lines = tallyLines(t_, marks_);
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
  s += lineTallyText(lines);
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
    // Lines not kept are told above: then not everything was placed.
    if (lines.of(LineDestination::notKept) == 0) s += "everything was placed\n";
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
