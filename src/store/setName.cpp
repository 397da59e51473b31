/*
 * Judges a data file set's name by its characters alone, without looking at the disk.
 */
#include "store/setName.h"

#include <cctype>

namespace rw {

bool isSetName(std::string_view name) {
  // Only a letter makes a drive: "1:X" keeps its colon and is refused below, as is "B:", which
  // leaves nothing.
  if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0])))
    name.remove_prefix(2);
  if (name.empty() || name.find_first_of("\\/:") != std::string_view::npos) return false;
  if (name.find("..") != std::string_view::npos || name == ".") return false;
  for (char c : name)
    if (static_cast<unsigned char>(c) < 32) return false;
  return true;
}

std::string setNameRefusal(std::string_view name) {
  return "KINCFG.DAT names the set " + std::string(name) +
         ": a set name with a folder in it is not used. Choose the set on the setup screen.";
}

}  // namespace rw
