/*
 * Takes parsed cards into the address book one at a time. mergeVcards first uses cardLines to see
 * whether a card holds anything to keep, then finds the person's number by name, or has the person
 * added when the caller's callback agrees. Only with a number in hand are the lines built for good
 * and compared with the book. The book grows while the cards go by, so later lines are checked
 * against earlier ones too.
 */
#include "addresses/vcardImport.h"

#include <algorithm>

#include "interchange/gedcomNames.h"
#include "interchange/gedcomText.h"
#include "screens/newName.h"
#include "store/nameLine.h"

namespace rw::addresses {
namespace {

std::string cp437(const std::string& utf8) {
  std::string out = interchange::toCp437(utf8, interchange::GedcomCharset::utf8);
  // A note of several lines becomes one line: each line break turns into a blank.
  for (char& c : out)
    if (c == '\n') c = ' ';
  return out;
}

std::string upperCp437(std::string s) {
  // Only a to z change; accented letters, which lie above 127 in code page 437, keep their case.
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  s.erase(0, s.find_first_not_of(' ') == std::string::npos ? s.size() : s.find_first_not_of(' '));
  return s;
}

// Given names and surname of a card: from N, or from FN with its last word
// as the surname.
void cardName(const Vcard& card, std::string& given, std::string& surname) {
  given = trimmed(card.given);
  surname = trimmed(card.surname);
  // One part of N is enough; FN is split only when both are blank.
  if (!surname.empty() || !given.empty()) return;
  const std::string fn = trimmed(card.fullName);
  const auto blank = fn.rfind(' ');
  if (blank == std::string::npos) {
    surname = fn;
  } else {
    // "Anna Maria Berg" gives "Anna Maria" and "Berg"; a single word is all surname.
    given = trimmed(fn.substr(0, blank));
    surname = fn.substr(blank + 1);
  }
}

bool sameLine(const AddressLine& a, const AddressLine& b) {
  return formatAddressLine(a) == formatAddressLine(b);
}

// The number of the card's person, or empty: the name as the index keeps
// it, or FN as it stands (a name written SURNAME GIVEN already).
std::string findPerson(const Vcard& card, const PeopleFacts& people) {
  for (const std::string& name : {storedName(card), upperCp437(cp437(card.fullName))}) {
    if (name.empty()) continue;
    const std::vector<std::string> found = people.numbersNamed(name);
    // When several people bear the name, the first number found is taken.
    if (!found.empty()) return found.front();
  }
  return {};
}

}  // namespace

std::string storedName(const Vcard& card) {
  std::string given, surname;
  cardName(card, given, surname);
  // Slashes mark the surname for the conversion, as in "Anna /Berg/".
  std::string name = surname.empty() ? given : interchange::fromGedcomName(given + " /" + surname + "/");
  name = trimmed(upperCp437(cp437(name)));
  // Cut only after the conversion to code page 437, where a character is one byte, so no character
  // is split.
  return name.substr(0, kNameLen);
}

std::vector<AddressLine> cardLines(const Vcard& card, const std::string& number) {
  std::vector<AddressLine> out;
  std::vector<VcardAddress> addresses = card.addresses;
  if (addresses.empty() && card.homePhone.empty() && card.workPhone.empty() && card.note.empty()) return out;
  // A card with only phones or a note gets one blank address, so that the loop still makes a line.
  if (addresses.empty()) addresses.emplace_back();
  for (const VcardAddress& v : addresses) {
    AddressLine a;
    a.number = number;
    a.labelName = cp437(v.label.empty() ? card.fullName : v.label);
    if (a.labelName.empty()) a.labelName = storedName(card);
    a.street = cp437(v.street);
    a.city = cp437(v.city);
    a.zip = cp437(v.zip);
    a.homePhone = cp437(card.homePhone);
    a.workPhone = cp437(card.workPhone);
    if (out.empty() && !card.note.empty()) {
      a.hasMemo = true;
      a.memo = cp437(card.note);
    }
    out.push_back(a);
  }
  return out;
}

ImportResult mergeVcards(const std::vector<Vcard>& cards, PeopleFacts& people, NameIndex& names,
                         std::vector<AddressLine>& book, const AddUnknownPerson& addUnknown) {
  ImportResult r;
  for (const Vcard& card : cards) {
    ++r.cards;
    // The number has no say in whether lines come out, so an empty one will do here.
    if (cardLines(card, "").empty()) {
      ++r.emptyCards;
      continue;
    }
    std::string number = findPerson(card, people);
    if (number.empty()) {
      const std::string name = storedName(card);
      // A card without a name is skipped before the callback is asked; a missing callback counts
      // as a no.
      if (name.empty() || !addUnknown || !addUnknown(name)) {
        r.skipped.push_back(name.empty() ? std::string("(A CARD WITHOUT A NAME)") : name);
        continue;
      }
      // number goes in empty and must come back filled, or the person counts as not added.
      if (!addNewName(names, name, number, "", "", nullptr) || number.empty()) {
        r.nameIndexFailed = true;
        r.skipped.push_back(name);
        continue;
      }
      // findPerson asks people, not names, so the new person is entered here as well.
      people.add(number, name);
      r.addedPeople.push_back(name + " #" + number);
    }
    for (const AddressLine& a : cardLines(card, number)) {
      if (std::any_of(book.begin(), book.end(), [&](const AddressLine& b) { return sameLine(a, b); })) {
        ++r.linesAlreadyThere;
        continue;
      }
      book.push_back(a);
      ++r.linesAdded;
    }
  }
  return r;
}

}  // namespace rw::addresses
