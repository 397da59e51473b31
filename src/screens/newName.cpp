#include "screens/newName.h"

#include "telling/outcomeTeller.h"

namespace rw {

Outcome addNewName(NameIndex& names, const std::string& name, std::string& number,
                   const std::string& birthDate, const std::string& group, std::uint16_t* changeCount) {
  Outcome added = names.appendName(name, number, birthDate, group);
  tellOutcome(added);
  // An empty name adds nothing, and is no change.
  if (added && !name.empty() && changeCount) ++*changeCount;
  return added;
}

}  // namespace rw
