// The names window over the name index, shared by every program that
// picks people by name (KINDESK's F2, QUILLPAD).
#pragma once
#include <cstdint>
#include <string>

#include "store/nameIndex.h"
#include "store/personFile.h"

namespace rw {

// What the window works on, from the program that opens it.
struct NamesWindowContext {
  NameIndex& names;
  PersonFile& persons;         // its cache goes stale when the window deletes someone
  std::uint16_t& changeCount;  // raised once per save of edited rows
  int& currentField;           // the window's entry on return
  // The calling form's pair, emptied when the window deletes that person so
  // the form does not go on showing them (both may be null).
  std::string* formName = nullptr;
  std::string* formNumber = nullptr;
};

// Returns the selected person number, or 0 after Esc or an empty row.
std::uint16_t namesWindow(const NamesWindowContext& context, const std::string& startText);

}  // namespace rw
