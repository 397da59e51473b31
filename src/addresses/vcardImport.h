// vCards into the address book: each card's person found by name in the
// name index; its addresses become address lines of that person.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "addresses/addressPeople.h"
#include "addresses/vcardReader.h"
#include "store/addressBook.h"
#include "store/nameIndex.h"

namespace rw::addresses {

struct ImportResult {
  int cards = 0, linesAdded = 0, linesAlreadyThere = 0;
  int emptyCards = 0;                    // no address, phone or note: nothing to keep, nobody asked about
  std::vector<std::string> skipped;      // names of cards whose person was not found (code page 437)
  std::vector<std::string> addedPeople;  // "NAME #number" of people added by name
  bool nameIndexFailed = false;          // adding a person to the name index failed (told)
};

// Asked for each card whose person is not in the set: true adds the person
// to the name index, known only by name, under the next free number.
using AddUnknownPerson = std::function<bool(const std::string& name)>;

// The card's name as the name index keeps names: SURNAME GIVEN NAMES, upper
// case, code page 437, at most 30 characters.
std::string storedName(const Vcard& card);

// The lines the card gives for person number: one per address (a card
// without one gives its phones and note alone; one with none of them gives
// nothing), the phones on each, the note on the first; values in code page
// 437, cut to their fields.
std::vector<AddressLine> cardLines(const Vcard& card, const std::string& number);

// Adds the lines of every card to book (an address already there exactly
// is not added twice). New people go to names' index at once, as on the
// person form; the book is the caller's to write.
ImportResult mergeVcards(const std::vector<Vcard>& cards, PeopleFacts& people, NameIndex& names,
                         std::vector<AddressLine>& book, const AddUnknownPerson& addUnknown);

}  // namespace rw::addresses
