// The address form: the person's name and number as a name/number pair run
// by the form navigator, then the seven fields of the address line.
#pragma once
#include <cstdint>

#include "store/addressBook.h"
#include "store/nameIndex.h"
#include "store/personFile.h"

namespace rw::addresses {

struct FormContext {
  NameIndex& names;
  PersonFile& persons;
  std::uint16_t& changeCount;  // raised by the names window and new names
};

enum class FormEnd { saved, left };

// Edits address on the form until F8 SAVE (saved: address holds the new
// values, the pair names a person of the set) or Esc (left: address as it
// was). A person typed who is not in the set is offered the next free
// number and added to the name index, as on the person form.
FormEnd editAddress(const FormContext& context, AddressLine& address);

}  // namespace rw::addresses
