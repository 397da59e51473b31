/*
 * Composes the group sheet and the person sheet as one string in the printer's markup. Values such
 * as dates and places pass through plainText before they join it, while biography and reference
 * lines keep their own markup. shownOf decides how much of a person may appear, and it is asked
 * before birth and death details are added. A missing fact becomes a blank to fill in by hand, so
 * a sheet also serves as a form.
 */
#include "reports/familySheets.h"

#include "reports/reportText.h"
#include "store/fieldLimits.h"
#include "store/storedDate.h"

namespace rw::reports {
namespace {

constexpr std::size_t kBlank = 30;

// "LABEL:" and the value, or a fill-in blank when there is none.
std::string factLine(const std::string& label, const std::string& value) {
  return "  " + fitted(label + ":", 20) + (value.empty() ? blankField(kBlank) : plainText(value)) + '\n';
}

// The comma comes only when both are there: "1890" and "LEEDS" give "1890, LEEDS", and either
// alone stands as it is. Two empty texts give an empty one, which factLine turns into a blank.
std::string datePlace(const std::string& date, const std::string& place) {
  if (date.empty()) return place;
  return place.empty() ? date : date + ", " + place;
}

// Entries are written in the printer's markup ("~B PLACE OF BIRTH: ~b"),
// so they go as they stand; the indent keeps a line from starting with
// "[", which would be taken for a picture.
std::string entryText(const EntryBlock& block) {
  std::string out;
  for (const std::string& line : block.lines) out += wrapped("    " + line, 4);
  return out;
}

// Street, city and zip are joined only where filled, so an empty one leaves no stray comma. The
// phone line comes when either number is known and then labels both; the memo needs both its flag
// and some text.
std::string addressLines(const Person& p, const char* indent) {
  std::string doc;
  for (const AddressLine* a : p.addresses) {
    std::string line = indent + a->labelName;
    for (const std::string* f : {&a->street, &a->city, &a->zip})
      if (!f->empty()) line += ", " + *f;
    doc += wrapped(plainText(line), std::string(indent).size() + 4);
    if (!a->homePhone.empty() || !a->workPhone.empty())
      doc += plainText(std::string(indent) + "    home " + a->homePhone + "   work " + a->workPhone) + '\n';
    if (a->hasMemo && !a->memo.empty()) doc += wrapped(std::string(indent) + "    " + plainText(a->memo), std::string(indent).size() + 4);
  }
  return doc;
}

// The sex in the model decides, not the place on the sheet; first matters only when the person is
// not found or the sex is unknown.
const char* roleOf(const Person* p, bool first) {
  if (p && p->sex == Sex::male) return "HUSBAND";
  if (p && p->sex == Sex::female) return "WIFE";
  return first ? "PERSON" : "SPOUSE";
}

// One partner of the couple: name, life, parents, items and, as chosen, entries.
std::string partner(const Family& family, int n, bool first, const ReportOptions& options) {
  // n may be 0 or a number nobody has: this half of the sheet is then a form of blanks under the
  // same four labels.
  const Person* p = family.find(n);
  std::string doc = "~B" + std::string(roleOf(p, first)) + ":~b ";
  if (!p) return doc + blankField(kBlank) + "\n" + factLine("BORN", "") + factLine("DIED", "") +
                  factLine("FATHER", "") + factLine("MOTHER", "");
  const Shown shown = shownOf(family, *p, options);
  // Checked before the label goes in, so a hidden person's name stays off as well; a name-only
  // person stops right after the label.
  if (shown == Shown::nothing) return doc + "(living)\n";
  doc += plainText(family.label(n)) + '\n';
  if (shown == Shown::nameOnly) return doc;
  const PersonRecord* r = p->record;
  doc += factLine("BORN", r ? datePlace(r->birthDate, r->birthPlace) : "");
  doc += factLine("DIED", r ? datePlace(r->deathDate, r->deathPlace) : "");
  doc += factLine("FATHER", p->father ? family.label(p->father) : "");
  doc += factLine("MOTHER", p->mother ? family.label(p->mother) : "");
  if (options.items && r) {
    for (std::size_t k = 0; k < kItemCount; ++k) {
      // A heading alone gets a blank to fill in. A value alone is labelled by its position, so k =
      // 2 reads ITEM 3. With neither, the item is passed over.
      const std::string& heading = family.set().itemHeading[k];
      if (!heading.empty() || !r->item[k].empty())
        doc += factLine(heading.empty() ? "ITEM " + std::to_string(k + 1) : heading, r->item[k]);
    }
  }
  if (options.biographies)
    for (const EntryBlock* b : p->biographies) doc += "  ~IBIOGRAPHY~i\n" + entryText(*b);
  if (options.references)
    for (const EntryBlock* b : p->references) doc += "  ~IREFERENCES~i\n" + entryText(*b);
  if (options.addresses && !p->addresses.empty()) doc += "  ~IADDRESSES~i\n" + addressLines(*p, "    ");
  return doc;
}

std::string childLines(const Family& family, const std::vector<int>& children, const ReportOptions& options) {
  std::string doc;
  int k = 0;
  for (int c : children) {
    const Person* p = family.find(c);
    // Counted before the check below, so a child whose details are held back still has a number in
    // the list.
    doc += fitted("  " + std::to_string(++k) + ".", 6) + personLabel(family, c, options) + '\n';
    if (!p || shownOf(family, *p, options) != Shown::everything) continue;
    const PersonRecord* r = p->record;
    doc += "      " + fitted("born:", 8) +
           (r && !r->birthDate.empty() ? plainText(datePlace(r->birthDate, r->birthPlace)) : blankField(kBlank)) + '\n';
    doc += "      " + fitted("died:", 8) +
           (r && !r->deathDate.empty() ? plainText(datePlace(r->deathDate, r->deathPlace)) : blankField(kBlank)) + '\n';
    for (const Marriage& m : p->marriages) {
      const Person* s = family.find(m.spouse);
      // The date tells something of both partners, so it appears only when the spouse may be shown
      // in full too. A null s holds nothing back.
      const bool dated = !m.date.empty() && (!s || shownOf(family, *s, options) == Shown::everything);
      doc += "      " + fitted("spouse:", 8) + personLabel(family, m.spouse, options) +
             (dated ? "  m. " + plainText(m.date) : "") + '\n';
    }
  }
  if (children.empty()) doc += "  (none known)\n";
  return doc;
}

}  // namespace

// Works from either side of the couple. For a child with father 5 and mother 9, person 5 leaves 9
// as the other parent and person 9 leaves 5. A parent not named is 0, which is what spouse 0
// matches.
std::vector<int> childrenOf(const Family& family, int person, int spouse) {
  std::vector<int> out;
  const Person* p = family.find(person);
  if (!p) return out;
  for (int c : p->children) {
    const Person* child = family.find(c);
    if (!child) continue;
    const int other = child->father == person ? child->mother : child->father;
    if (other == spouse) out.push_back(c);
  }
  return out;
}

std::string groupSheetDocument(const Family& family, const ReportOptions& options) {
  const Person* p = family.find(options.person);
  std::vector<const Marriage*> marriages;
  if (p)
    for (const Marriage& m : p->marriages)
      if (options.other == 0 || m.spouse == options.other) marriages.push_back(&m);
  std::string doc;
  // Declared out here because marriages keeps its address until the sheets are made.
  Marriage none;
  if (marriages.empty()) {
    // With no marriage to show, one sheet is still made. A person given in options.other appears
    // on it although no marriage links the two; 0 gives a blank partner.
    none.spouse = options.other;
    marriages.push_back(&none);
  }
  bool firstSheet = true;
  for (const Marriage* m : marriages) {
    // The form feed goes between sheets, so a single sheet has none.
    if (!firstSheet) doc += '\f';
    firstSheet = false;
    doc += partner(family, options.person, true, options) + '\n';
    doc += partner(family, m->spouse, false, options) + '\n';
    doc += "~BMARRIAGE~b\n" + factLine("DATE", m->date) + factLine("PLACE", m->place) + '\n';
    doc += "~BCHILDREN~b\n" + childLines(family, childrenOf(family, options.person, m->spouse), options);
  }
  if (options.other == 0) {
    const std::vector<int> alone = childrenOf(family, options.person, 0);
    if (!alone.empty()) doc += "\n~BCHILDREN WITH NO OTHER PARENT NAMED~b\n" + childLines(family, alone, options);
  }
  return doc;
}

std::string personSheetDocument(const Family& family, const ReportOptions& options) {
  const Person* p = family.find(options.person);
  if (!p) return "No person has number " + std::to_string(options.person) + ".\n";
  std::string doc = "~B" + plainText(family.label(p->number)) + "~b\n\n";
  const Shown shown = shownOf(family, *p, options);
  // Both lesser levels end the sheet here, before a date, place or entry is added.
  if (shown != Shown::everything) return doc + "(a living person: only the name is shown)\n";
  const PersonRecord* r = p->record;
  if (!r) doc += "  (no record in the person file: only the name is known)\n";
  doc += factLine("BIRTH DATE", r ? r->birthDate : "") + factLine("BIRTH PLACE", r ? r->birthPlace : "");
  doc += factLine("DEATH DATE", r ? r->deathDate : "") + factLine("DEATH PLACE", r ? r->deathPlace : "");
  doc += factLine("FATHER", p->father ? family.label(p->father) : "");
  doc += factLine("MOTHER", p->mother ? family.label(p->mother) : "");
  // options.items is not asked, nor are the switches for entries and addresses further down: this
  // sheet gives them all.
  if (r)
    for (std::size_t k = 0; k < kItemCount; ++k) {
      const std::string& heading = family.set().itemHeading[k];
      if (!heading.empty() || !r->item[k].empty())
        doc += factLine(heading.empty() ? "ITEM " + std::to_string(k + 1) : heading, r->item[k]);
    }
  doc += "\n~BSPOUSES~b\n";
  for (const Marriage& m : p->marriages) {
    doc += "  " + personLabel(family, m.spouse, options) + '\n';
    // "married MARRIED" would say it twice.
    const std::string date = isUndatedMarriage(m.date) ? std::string() : m.date;
    // Tests the stored date, not the emptied one: an undated marriage without a place still gets a
    // line with just "married".
    if (!m.date.empty() || !m.place.empty())
      doc += "      married" +
             (date.empty() && m.place.empty() ? "" : " " + plainText(datePlace(date, m.place))) + '\n';
  }
  if (p->marriages.empty()) doc += "  (none known)\n";
  doc += "\n~BCHILDREN~b\n" + childLines(family, p->children, options);
  doc += "\n~BBIOGRAPHY~b\n";
  for (const EntryBlock* b : p->biographies) doc += entryText(*b);
  if (p->biographies.empty()) doc += "  (none)\n";
  doc += "\n~BREFERENCES~b\n";
  for (const EntryBlock* b : p->references) doc += entryText(*b);
  if (p->references.empty()) doc += "  (none)\n";
  doc += "\n~BADDRESSES~b\n";
  doc += addressLines(*p, "  ");
  if (p->addresses.empty()) doc += "  (none)\n";
  return doc;
}

}  // namespace rw::reports
