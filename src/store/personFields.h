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
  // Where the value lives: a member of its own, or element k of a slot
  // array (spouses, marriages) or of the items. Member pointers rather than
  // functions, so that a reader's loop over the table stays direct.
  std::string PersonRecord::*single = nullptr;
  std::array<std::string, kSpouseSlots> PersonRecord::*slots = nullptr;
  std::array<std::string, kItemCount> PersonRecord::*items = nullptr;
  int k = 0;

  constexpr int size() const { return length + 1; }
  std::string& value(PersonRecord& p) const {
    if (single) return p.*single;
    if (slots) return (p.*slots)[static_cast<std::size_t>(k)];
    return (p.*items)[static_cast<std::size_t>(k)];
  }
  const std::string& value(const PersonRecord& p) const {
    if (single) return p.*single;
    if (slots) return (p.*slots)[static_cast<std::size_t>(k)];
    return (p.*items)[static_cast<std::size_t>(k)];
  }
};

inline constexpr int kPersonFieldCount = 24;

namespace detail {
constexpr PersonField own(int index, std::string_view name, FieldKind kind, int length,
                          std::string PersonRecord::*member) {
  return {index, name, kind, length, member, nullptr, nullptr, 0};
}
constexpr PersonField slot(int index, std::string_view name, FieldKind kind, int length,
                           std::array<std::string, kSpouseSlots> PersonRecord::*member, int k) {
  return {index, name, kind, length, nullptr, member, nullptr, k};
}
constexpr PersonField item(int k, std::string_view name) {
  return {20 + k, name, FieldKind::item, kItemLen, nullptr, nullptr, &PersonRecord::item, k};
}
}  // namespace detail

// In line order: kPersonFields[i].index == i + 1.
inline constexpr std::array<PersonField, kPersonFieldCount> kPersonFields = {{
    detail::own(1, "number", FieldKind::personNumber, kNumberLen, &PersonRecord::number),
    detail::own(2, "birth date", FieldKind::date, kDateLen, &PersonRecord::birthDate),
    detail::own(3, "birth place", FieldKind::place, kPlaceLen, &PersonRecord::birthPlace),
    detail::own(4, "death date", FieldKind::date, kDateLen, &PersonRecord::deathDate),
    detail::own(5, "death place", FieldKind::place, kPlaceLen, &PersonRecord::deathPlace),
    detail::own(6, "father", FieldKind::parentNumber, kNumberLen, &PersonRecord::fatherNumber),
    detail::own(7, "mother", FieldKind::parentNumber, kNumberLen, &PersonRecord::motherNumber),
    detail::slot(8, "spouse 1", FieldKind::spouseNumber, kNumberLen, &PersonRecord::spouseNumber, 0),
    detail::slot(9, "marriage place 1", FieldKind::marriagePlace, kPlaceLen, &PersonRecord::marriagePlace, 0),
    detail::slot(10, "marriage date 1", FieldKind::marriageDate, kDateLen, &PersonRecord::marriageDate, 0),
    detail::slot(11, "spouse 2", FieldKind::spouseNumber, kNumberLen, &PersonRecord::spouseNumber, 1),
    detail::slot(12, "marriage place 2", FieldKind::marriagePlace, kPlaceLen, &PersonRecord::marriagePlace,
                 1),
    detail::slot(13, "marriage date 2", FieldKind::marriageDate, kDateLen, &PersonRecord::marriageDate, 1),
    detail::slot(14, "spouse 3", FieldKind::spouseNumber, kNumberLen, &PersonRecord::spouseNumber, 2),
    detail::slot(15, "marriage place 3", FieldKind::marriagePlace, kPlaceLen, &PersonRecord::marriagePlace,
                 2),
    detail::slot(16, "marriage date 3", FieldKind::marriageDate, kDateLen, &PersonRecord::marriageDate, 2),
    detail::slot(17, "spouse 4", FieldKind::spouseNumber, kNumberLen, &PersonRecord::spouseNumber, 3),
    detail::slot(18, "marriage place 4", FieldKind::marriagePlace, kPlaceLen, &PersonRecord::marriagePlace,
                 3),
    detail::slot(19, "marriage date 4", FieldKind::marriageDate, kDateLen, &PersonRecord::marriageDate, 3),
    detail::item(0, "item 1"),
    detail::item(1, "item 2"),
    detail::item(2, "item 3"),
    detail::item(3, "item 4"),
    detail::item(4, "item 5"),
}};

inline const std::array<PersonField, kPersonFieldCount>& personFields() { return kPersonFields; }
// Field 1 to 24.
inline const PersonField& personField(int index) {
  return kPersonFields[static_cast<std::size_t>(index - 1)];
}

}  // namespace rw
