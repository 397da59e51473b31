/*
 * Turns the sorted rows of a BookView into one marked-up string for the document printer: labels,
 * address list, phone list or birthday list. outputDocument picks the builder; the three lists
 * open with heading and add their lines through addLine, while labels are laid out on a character
 * grid one sheet at a time. Rows carry an index into the book, so rows and book must belong
 * together. Field texts other than person numbers go through documentText before they are joined
 * to the printer's own ~ marks, and before fitted measures them, because the conversion can
 * lengthen them.
 */
#include "addresses/addressDocuments.h"

#include <algorithm>
#include <set>

#include "addresses/birthDate.h"
#include "addresses/labelSheet.h"
#include "store/settings.h"

namespace rw::addresses {
namespace {

// A line of a document; one that would begin with "[" (a picture line to the
// printer) begins with a blank instead.
void addLine(std::string& doc, std::string line) {
  while (!line.empty() && line.back() == ' ') line.pop_back();
  if (!line.empty() && line[0] == '[') line.insert(line.begin(), ' ');
  doc += line;
  doc += '\n';
}

std::string heading(const char* title) {
  return "~B" + std::string(title) + " - " + documentText(settings().baseName) + "~b\n\n";
}

std::string personPart(const AddressRow& r, const AddressLine& a) {
  // With an empty name the number stands alone, as in "#12"; otherwise it follows the name, as in
  // "ANN LEE #12".
  std::string s = r.personName.empty() ? "#" + a.number : documentText(r.personName) + " #" + a.number;
  if (r.died) s += std::string(" ") + kDiedFlag;
  return s;
}

}  // namespace

std::string fitted(const std::string& s, std::size_t width) {
  std::string out = s.substr(0, width);
  out.resize(width, ' ');
  return out;
}

std::string documentText(const std::string& value) {
  std::string out;
  for (char c : value) {
    if (c == '~') {
      out += '^';
    } else if (c == '@') {
      out += "(at)";
    } else {
      out += c;
    }
  }
  return out;
}

std::vector<std::string> labelLines(const AddressLine& a) { return {a.labelName, a.street, a.city, a.zip}; }

// The pointers lead into view.book and hold only while that vector is neither resized nor
// destroyed. A household's front row is an index into view.rows, and that row's line is the index
// into the book.
std::vector<const AddressLine*> labelAddresses(const BookView& view) {
  std::vector<const AddressLine*> out;
  for (const Household& h : households(view.rows, view.book))
    out.push_back(&view.book[view.rows[h.rows.front()].line]);
  return out;
}

std::string labelsDocument(const BookView& view, int start) {
  const LabelSheet& sheet = kTextLabels;
  // A start outside the sheet is pulled to the nearest end: 0 becomes 1.
  start = std::clamp(start, 1, sheet.labels());
  const std::vector<const AddressLine*> homes = labelAddresses(view);
  std::string doc;
  int n = 0;
  // n runs on across the sheets. The household that opens a round lies on that round's sheet, so
  // at least one is placed per round and the loop ends; with no households a single form feed
  // comes out.
  for (;;) {
    // One sheet: every label's text lines, then the lines laid side by side.
    const LabelPlace first = labelPlace(sheet, start, n);
    std::vector<std::string> lines(
        static_cast<std::size_t>(sheet.rows * kTextLabelLines),
        std::string(static_cast<std::size_t>(kTextLabelPitchChars * sheet.columns), ' '));
    for (; n < static_cast<int>(homes.size()); ++n) {
      const LabelPlace p = labelPlace(sheet, start, n);
      // n stays on this household, which then opens the next sheet.
      if (p.sheet != first.sheet) break;
      const std::vector<std::string> text = labelLines(*homes[static_cast<std::size_t>(n)]);
      for (std::size_t l = 0; l < text.size() && l < kTextLabelTextLines; ++l) {
        std::string& line = lines[static_cast<std::size_t>(p.row * kTextLabelLines) + l];
        // The new text is exactly as long as the blanks it replaces, so the columns to its right
        // stay in place. Width is counted after conversion: "A@B" takes the six characters of
        // "A(at)B".
        line.replace(static_cast<std::size_t>(p.column * kTextLabelPitchChars), kTextLabelChars,
                     fitted(documentText(text[l]), kTextLabelChars));
      }
    }
    // The document printer opens with a line end: later sheets begin with
    // a blank line so that every sheet's labels stand on the same lines.
    if (!doc.empty()) doc += '\n';
    // The last row's empty lines are left out; the form feed ends the sheet.
    while (!lines.empty() && lines.back().find_first_not_of(' ') == std::string::npos) lines.pop_back();
    for (const std::string& l : lines) addLine(doc, l);
    doc += '\f';
    if (n >= static_cast<int>(homes.size())) break;
  }
  return doc;
}

std::string addressListDocument(const BookView& view) {
  std::string doc = heading("ADDRESS LIST");
  for (const AddressRow& r : view.rows) {
    const AddressLine& a = view.book[r.line];
    addLine(doc, "~B" + documentText(a.labelName) + "~b   " + personPart(r, a));
    for (const std::string* v : {&a.street, &a.city, &a.zip})
      if (!v->empty()) addLine(doc, "    " + documentText(*v));
    std::string phones;
    if (!a.homePhone.empty()) phones += "HOME " + documentText(a.homePhone);
    // The three blanks part the numbers only when a HOME number stands before this one.
    if (!a.workPhone.empty()) phones += (phones.empty() ? "WORK " : "   WORK ") + documentText(a.workPhone);
    if (!phones.empty()) addLine(doc, "    " + phones);
    if (a.hasMemo && !a.memo.empty()) addLine(doc, "    ~I" + documentText(a.memo) + "~i");
    addLine(doc, "");
  }
  return doc;
}

std::string phoneListDocument(const BookView& view) {
  std::string doc = heading("PHONE LIST");
  // The widths 31, 25 and 24 add up to 80. The rows below must use the same first two widths to
  // stand under their titles.
  addLine(doc, "~U" + fitted("LABEL NAME", 31) + fitted("HOME PHONE", 25) + fitted("WORK PHONE", 24) + "~u");
  for (const AddressRow& r : view.rows) {
    const AddressLine& a = view.book[r.line];
    if (a.homePhone.empty() && a.workPhone.empty()) continue;
    addLine(doc, fitted(documentText(a.labelName), 31) + fitted(documentText(a.homePhone), 25) +
                     documentText(a.workPhone) + (r.died ? std::string(" ") + kDiedFlag : ""));
  }
  return doc;
}

std::string birthdayListDocument(const BookView& view) {
  struct Entry {
    int month, day;
    std::string text;
  };
  std::vector<Entry> known, other;
  std::set<std::string> seen;
  const bool usa = settings().usaDateFormat == "Y";
  for (const AddressRow& r : view.rows) {
    const std::string& number = view.book[r.line].number;
    const PersonFacts* p = view.people.find(number);
    // The set takes a number once, so a person with two addresses gets one entry, at the first of
    // the rows.
    if (!p || p->birthDate.empty() || !seen.insert(number).second) continue;
    const BirthDate d = birthDate(p->birthDate, usa);
    std::string text = fitted(documentText(p->birthDate), 13) + documentText(p->name) + " #" + number;
    if (p->died()) text += std::string(" ") + kDiedFlag;
    if (d.month > 0 && d.day > 0) {
      known.push_back({d.month, d.day, std::move(text)});
    } else {
      other.push_back({0, 0, std::move(text)});
    }
  }
  // The year plays no part: 3 May 1950 comes before 1 June 1900. People who share a day keep the
  // order of the rows.
  std::stable_sort(known.begin(), known.end(), [](const Entry& a, const Entry& b) {
    return a.month != b.month ? a.month < b.month : a.day < b.day;
  });
  std::string doc = heading("BIRTHDAY LIST");
  for (const Entry& e : known) addLine(doc, e.text);
  if (!other.empty()) {
    addLine(doc, "");
    addLine(doc, "~BBIRTH DATE WITHOUT A DAY AND MONTH~b");
    for (const Entry& e : other) addLine(doc, e.text);
  }
  return doc;
}

std::string outputDocument(AddressOutput what, const BookView& view, int start) {
  switch (what) {
    case AddressOutput::labels:
      return labelsDocument(view, start);
    case AddressOutput::addressList:
      return addressListDocument(view);
    case AddressOutput::phoneList:
      return phoneListDocument(view);
    case AddressOutput::birthdayList:
      return birthdayListDocument(view);
  }
  return {};
}

}  // namespace rw::addresses
