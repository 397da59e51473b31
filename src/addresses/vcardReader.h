// vCard files as phones and mail programs write them (2.1, 3.0 and 4.0):
// folded lines, quoted-printable values (2.1), several ADR and TEL. Only
// what the address book keeps is read.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace rw::addresses {

struct VcardAddress {
  std::string label;  // the LABEL parameter (or 2.1's LABEL line), first line only
  std::string street, city, zip;
  bool work = false;
};

// Values in UTF-8 as the file gave them (a 2.1 value in another character
// set keeps its bytes).
struct Vcard {
  std::string fullName, surname, given, note;
  std::vector<VcardAddress> addresses;
  std::string homePhone, workPhone;  // the first of each kind
};

std::vector<Vcard> readVcards(std::string_view bytes);

}  // namespace rw::addresses
