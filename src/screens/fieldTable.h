// A form's field table: where each editable field sits, how big its buffer
// is, where Up and Down go from it, and what it holds. The navigator and
// the screens around it go by what an entry holds, never by its width.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "store/fieldLimits.h"

namespace rw {

enum class FieldUse : std::uint8_t {
  text,    // anything else: a search pattern, an answer, an address line
  name,    // a person's name; directly followed by a number it is a pair
  number,  // a person number: digits only
  date,
  place,
  item,   // one of a person's free items
  group,  // a name index entry's group letter
  line,   // a line of a text window
};

struct FieldSpec {
  std::int16_t column = 0;  // 1-based; 0 ends the table
  std::int16_t row = 0;
  std::int16_t size = 0;  // buffer size with terminator
  std::int16_t upJump = 0;
  std::int16_t downJump = 0;
  FieldUse use = FieldUse::text;
};

// A table ends with an entry whose column is 0; buffers has one value per
// entry before it, in the same order.
using FieldTable = std::vector<FieldSpec>;
using FieldBuffers = std::vector<std::string*>;

// The buffer size of a value of the person record or the name index;
// 0 for text and lines, whose size each table gives.
constexpr int recordFieldSize(FieldUse use) {
  switch (use) {
    case FieldUse::name:
      return kNameFieldSize;
    case FieldUse::number:
      return kNumberFieldSize;
    case FieldUse::date:
      return kDateFieldSize;
    case FieldUse::place:
      return kPlaceFieldSize;
    case FieldUse::item:
      return kItemFieldSize;
    case FieldUse::group:
      return kGroupFieldSize;
    case FieldUse::text:
    case FieldUse::line:
      break;
  }
  return 0;
}

// An entry for a value of the record, sized by what it holds.
constexpr FieldSpec recordField(FieldUse use, int column, int row, int upJump, int downJump) {
  return {static_cast<std::int16_t>(column),
          static_cast<std::int16_t>(row),
          static_cast<std::int16_t>(recordFieldSize(use)),
          static_cast<std::int16_t>(upJump),
          static_cast<std::int16_t>(downJump),
          use};
}

// The entry that ends a table.
inline constexpr FieldSpec kTableEnd{};

// The entries before the end entry.
int tableLength(const FieldTable& table);

// Whether entry i (of the first count) is the name of a name/number pair,
// or the number of one.
bool isPairName(const FieldTable& table, int count, int i);
bool isPairNumber(const FieldTable& table, int count, int i);

}  // namespace rw
