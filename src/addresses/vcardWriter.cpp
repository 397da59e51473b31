/*
 * Writes a card for each row of the view. Every value goes through the same steps in a fixed
 * order: to UTF-8, then escaped (or quoted, for the label), then folded as part of its whole line.
 * Folding has to come last because it counts the octets that are really written, added backslashes
 * included.
 */
#include "addresses/vcardWriter.h"

#include "addresses/birthDate.h"
#include "interchange/gedcomNames.h"
#include "interchange/gedcomText.h"
#include "store/settings.h"

namespace rw::addresses {
namespace {

std::string utf8(const std::string& cp437) { return interchange::cp437ToUtf8Text(cp437); }

// The stored name (SURNAME GIVEN, or SURNAME, GIVEN) as given names and
// surname, by the same rule as GEDCOM's "Given /Surname/".
void splitName(const std::string& stored, std::string& given, std::string& surname) {
  // "Anna /Berg/" has its slashes at 5 and 10, which gives "Anna" once the blank is dropped, and
  // "Berg". Without a pair of slashes the whole name counts as given names.
  const std::string g = interchange::toGedcomName(stored);
  const auto a = g.find('/');
  const auto b = a == std::string::npos ? a : g.find('/', a + 1);
  if (a == std::string::npos || b == std::string::npos) {
    given = g;
    surname.clear();
    return;
  }
  given = g.substr(0, a);
  while (!given.empty() && given.back() == ' ') given.pop_back();
  surname = g.substr(a + 1, b - a - 1);
}

// A parameter value in quotes: it cannot hold a quote or a line end.
std::string quotedParameter(const std::string& value) {
  std::string out = "\"";
  // A double quote would end the parameter early, so it becomes an apostrophe.
  for (char c : value) out += (c == '"' ? '\'' : c);
  return out + "\"";
}

}  // namespace

std::string vcardEscape(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\' || c == ',' || c == ';') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      // With the carriage return dropped below, CR LF comes out as a single escaped line end.
      out += "\\n";
    } else if (c != '\r') {
      out += c;
    }
  }
  return out;
}

std::string vcardFold(const std::string& line) {
  std::string out;
  std::size_t used = 0;
  for (std::size_t k = 0; k < line.size(); ++k) {
    const auto c = static_cast<unsigned char>(line[k]);
    // The octets of the character that starts here.
    std::size_t n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    // With 74 octets used, a two-octet character would make 76, so it opens the next piece.
    if (used + n > 75) {
      out += "\n ";
      // The blank that marks a continuation counts towards its 75 octets.
      used = 1;
    }
    // append stops at the end of the string, so a character cut short there is copied as far as it
    // goes.
    out.append(line, k, n);
    used += n;
    k += n - 1;
  }
  return out + "\n";
}

std::string vcardExport(const BookView& view) {
  std::string out;
  const bool usa = settings().usaDateFormat == "Y";
  for (const AddressRow& r : view.rows) {
    const AddressLine& a = view.book[r.line];
    const PersonFacts* p = view.people.find(a.number);
    const std::string stored = p ? p->name : a.labelName;
    std::string given, surname;
    splitName(stored, given, surname);
    const std::string fullName = surname.empty() ? given : given.empty() ? surname : given + " " + surname;
    out += "BEGIN:VCARD\nVERSION:4.0\n";
    out += vcardFold("FN:" + vcardEscape(utf8(fullName)));
    // The semicolons between the parts stay outside vcardEscape, which would turn them into text.
    // The last three parts of N are left empty.
    out += vcardFold("N:" + vcardEscape(utf8(surname)) + ";" + vcardEscape(utf8(given)) + ";;;");
    // ADR has seven parts: the two before the street, the region between city and zip, and the
    // country at the end stay empty.
    out += vcardFold("ADR;TYPE=home;LABEL=" + quotedParameter(utf8(a.labelName)) + ":;;" +
                     vcardEscape(utf8(a.street)) + ";" + vcardEscape(utf8(a.city)) + ";;" +
                     vcardEscape(utf8(a.zip)) + ";");
    if (!a.homePhone.empty()) out += vcardFold("TEL;TYPE=home:" + vcardEscape(utf8(a.homePhone)));
    if (!a.workPhone.empty()) out += vcardFold("TEL;TYPE=work:" + vcardEscape(utf8(a.workPhone)));
    if (a.hasMemo && !a.memo.empty()) out += vcardFold("NOTE:" + vcardEscape(utf8(a.memo)));
    if (p) {
      const std::string bday = vcardDate(birthDate(p->birthDate, usa));
      if (!bday.empty()) out += "BDAY:" + bday + "\n";
    }
    out += "END:VCARD\n";
  }
  return out;
}

}  // namespace rw::addresses
