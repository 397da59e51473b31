// Small person files for the family view and group entry tests: 24-field
// records in CR LF lines with only number, parents and a first spouse set.
#pragma once
#include <string>

namespace rw::testing {

inline std::string genLine(const std::string& number, const std::string& father = "",
                           const std::string& mother = "", const std::string& spouse = "") {
  return number + "|||||" + father + "|" + mother + "|" + spouse + std::string(16, '|') + "\r\n";
}

inline std::string namLine(const std::string& name, const std::string& number) {
  return name + "|" + number + "||\r\n";
}

// A slot's value as shown: the field's cells without the underscores that pad it.
inline std::string shownValue(std::string cells) {
  while (!cells.empty() && cells.back() == '_') cells.pop_back();
  return cells;
}

}  // namespace rw::testing
