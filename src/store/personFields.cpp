#include "store/personFields.h"

namespace rw {
namespace {

template <int K>
constexpr PersonField spouseSlot(int first, std::string_view number, std::string_view place,
                                 std::string_view date, int part) {
  switch (part) {
    case 0:
      return {first, number, FieldKind::spouseNumber, kNumberLen,
              [](PersonRecord& p) -> std::string& { return p.spouseNumber[K]; }};
    case 1:
      return {first + 1, place, FieldKind::marriagePlace, kPlaceLen,
              [](PersonRecord& p) -> std::string& { return p.marriagePlace[K]; }};
    default:
      return {first + 2, date, FieldKind::marriageDate, kDateLen,
              [](PersonRecord& p) -> std::string& { return p.marriageDate[K]; }};
  }
}

template <int J>
constexpr PersonField itemField(std::string_view name) {
  return {20 + J, name, FieldKind::item, kItemLen, [](PersonRecord& p) -> std::string& { return p.item[J]; }};
}

constexpr std::array<PersonField, kPersonFieldCount> kFields = {{
    {1, "number", FieldKind::personNumber, kNumberLen,
     [](PersonRecord& p) -> std::string& { return p.number; }},
    {2, "birth date", FieldKind::date, kDateLen, [](PersonRecord& p) -> std::string& { return p.birthDate; }},
    {3, "birth place", FieldKind::place, kPlaceLen,
     [](PersonRecord& p) -> std::string& { return p.birthPlace; }},
    {4, "death date", FieldKind::date, kDateLen, [](PersonRecord& p) -> std::string& { return p.deathDate; }},
    {5, "death place", FieldKind::place, kPlaceLen,
     [](PersonRecord& p) -> std::string& { return p.deathPlace; }},
    {6, "father", FieldKind::parentNumber, kNumberLen,
     [](PersonRecord& p) -> std::string& { return p.fatherNumber; }},
    {7, "mother", FieldKind::parentNumber, kNumberLen,
     [](PersonRecord& p) -> std::string& { return p.motherNumber; }},
    spouseSlot<0>(8, "spouse 1", "marriage place 1", "marriage date 1", 0),
    spouseSlot<0>(8, "spouse 1", "marriage place 1", "marriage date 1", 1),
    spouseSlot<0>(8, "spouse 1", "marriage place 1", "marriage date 1", 2),
    spouseSlot<1>(11, "spouse 2", "marriage place 2", "marriage date 2", 0),
    spouseSlot<1>(11, "spouse 2", "marriage place 2", "marriage date 2", 1),
    spouseSlot<1>(11, "spouse 2", "marriage place 2", "marriage date 2", 2),
    spouseSlot<2>(14, "spouse 3", "marriage place 3", "marriage date 3", 0),
    spouseSlot<2>(14, "spouse 3", "marriage place 3", "marriage date 3", 1),
    spouseSlot<2>(14, "spouse 3", "marriage place 3", "marriage date 3", 2),
    spouseSlot<3>(17, "spouse 4", "marriage place 4", "marriage date 4", 0),
    spouseSlot<3>(17, "spouse 4", "marriage place 4", "marriage date 4", 1),
    spouseSlot<3>(17, "spouse 4", "marriage place 4", "marriage date 4", 2),
    itemField<0>("item 1"),
    itemField<1>("item 2"),
    itemField<2>("item 3"),
    itemField<3>("item 4"),
    itemField<4>("item 5"),
}};

constexpr bool inLineOrder() {
  for (std::size_t i = 0; i < kFields.size(); ++i)
    if (kFields[i].index != static_cast<int>(i) + 1) return false;
  return true;
}
static_assert(inLineOrder());

}  // namespace

const std::array<PersonField, kPersonFieldCount>& personFields() { return kFields; }

}  // namespace rw
