// The address book's printed outputs as marked-up documents for the
// document printer: mailing labels, the address list, the phone list and
// the birthday list. Texts are code page 437 with '\n' line ends.
#pragma once
#include <string>
#include <vector>

#include "addresses/addressPeople.h"
#include "addresses/addressRows.h"
#include "store/addressBook.h"

namespace rw::addresses {

enum class AddressOutput { labels, addressList, phoneList, birthdayList };

struct BookView {
  const std::vector<AddressLine>& book;
  const std::vector<AddressRow>& rows;  // sortedRows of book
  const PeopleFacts& people;
};

// Labels in the text form, one per household, starting at label start of
// the first sheet (1 to 30); each sheet ends with a form feed.
std::string labelsDocument(const BookView& view, int start);
// What one household's label says: name, street, city, postcode.
std::vector<std::string> labelLines(const AddressLine& a);
// The first address line of each household, in the order of the labels.
std::vector<const AddressLine*> labelAddresses(const BookView& view);
std::string addressListDocument(const BookView& view);
std::string phoneListDocument(const BookView& view);
// The addressees with a birth date that names a day and a month, by month
// and day; those with some other birth date after them.
std::string birthdayListDocument(const BookView& view);
std::string outputDocument(AddressOutput what, const BookView& view, int start = 1);

// A value as document text: "~" as the printer's "^" (which prints a tilde),
// "@" (which would drop the word after it) as "(at)".
std::string documentText(const std::string& value);

// s cut to width or filled with blanks up to it: a column of a list.
std::string fitted(const std::string& s, std::size_t width);

// The words the lists put after an address whose person has died.
inline constexpr const char* kDiedFlag = "(DIED)";

}  // namespace rw::addresses
