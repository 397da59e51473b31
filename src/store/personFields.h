// The 24 fields of a .GEN record, in their order on the line: the one table
// that the record reader and writer, the person form, deletion and every
// screen that walks a record use.
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "store/personRecord.h"

namespace rw {

enum class FieldKind {
  personNumber,   // field 1, the record's own number
  date,           // birth and death dates
  place,          // birth and death places
  parentNumber,   // father, mother
  spouseNumber,   // a spouse slot's number; its place and date follow it
  marriagePlace,  //
  marriageDate,   //
  item,           // the five free items
};

struct PersonField {
  int index;              // 1 to 24, the field's place on the line
  std::string_view name;  // for messages and tests
  FieldKind kind;
  int length;  // characters the field holds (its buffer holds one more)
  std::string& (*of)(PersonRecord&);

  int size() const { return length + 1; }
  // Whether the field holds a person number (the record's own, a parent's, a spouse's).
  bool holdsPersonNumber() const {
    return kind == FieldKind::personNumber || kind == FieldKind::parentNumber ||
           kind == FieldKind::spouseNumber;
  }
  std::string& value(PersonRecord& p) const { return of(p); }
  const std::string& value(const PersonRecord& p) const { return of(const_cast<PersonRecord&>(p)); }
};

inline constexpr int kPersonFieldCount = 24;

// In line order: personFields()[i].index == i + 1.
const std::array<PersonField, kPersonFieldCount>& personFields();
// Field 1 to 24.
inline const PersonField& personField(int index) {
  return personFields()[static_cast<std::size_t>(index - 1)];
}

}  // namespace rw
