// The address book as the list shows it and the outputs print it: every
// line of the file with its person, sorted by label name.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "addresses/addressPeople.h"
#include "store/addressBook.h"

namespace rw::addresses {

struct AddressRow {
  std::size_t line = 0;    // index of the address in the book (file order)
  std::string personName;  // empty when the number is not in the name index
  bool died = false;
};

// Sorted by label name (without regard to case for a to z), then by the
// person's name; addresses that compare equal keep their file order.
std::vector<AddressRow> sortedRows(const std::vector<AddressLine>& book, const PeopleFacts& people);

// The first row whose label name begins with text (case aside); failing
// that, the first whose person's name does. rows.size() when none does.
std::size_t rowStartingWith(const std::vector<AddressRow>& rows, const std::vector<AddressLine>& book,
                            std::string_view text);

// One mailing label: the rows sharing one address (street, city and zip,
// case and blanks aside), in list order. An address without a street is a
// household of its own.
struct Household {
  std::vector<std::size_t> rows;  // indexes into the rows given
};
std::vector<Household> households(const std::vector<AddressRow>& rows, const std::vector<AddressLine>& book);

}  // namespace rw::addresses
