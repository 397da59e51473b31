// The address book (<base>.ADR): one line per address, eight fields
// separated by bars: person number, label name, street, city, zip, home
// phone, work phone and memo. A line that ends after the work phone has no
// memo. Every reader and writer of the file goes through here.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dosFile.h"
#include "store/dataText.h"
#include "store/fieldLimits.h"

namespace rw {

// The characters each field keeps: the number, the four label lines, the
// phone numbers and the memo.
inline constexpr std::size_t kAddressNumberChars = kNumberLen, kAddressLabelChars = 30, kPhoneChars = 24,
                             kAddressMemoChars = 70;

struct AddressLine {
  std::string number, labelName, street, city, zip, homePhone, workPhone, memo;
  bool hasMemo = false;
};

// Reads one .ADR line; false at end of file.
bool readAddressLine(platform::DosFile& file, AddressLine& line);
// The line of an address, without its line end; each field kept inside what
// the reader takes of it. A line without a memo ends after the work phone.
std::string formatAddressLine(const AddressLine& line);
// Whether the line (without its line end) is one of person number's
// addresses: its first field is the number, exactly.
bool addressLineBelongsTo(std::string_view line, std::string_view number);

// The temporary file of the address book's own rewrites.
inline constexpr const char* kAddressTempName = "ADDRESS.TMP";

// Every address of settings().addressFile, in file order; blank lines are
// none. A missing file is an empty book (done); noFile when it exists and
// cannot be read.
Outcome readAddressBook(std::vector<AddressLine>& lines);
// settings().addressFile made exactly these lines (CR LF each), through
// ADDRESS.TMP and one replacement: whole or not at all. Refused for a file
// with data after a Ctrl+Z, which the rewrite would lose.
Outcome writeAddressBook(const std::vector<AddressLine>& lines);

}  // namespace rw
