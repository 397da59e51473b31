// The widths of the values a person record and a name index line hold, and
// the person numbers a set can give: one home, so that the readers, the
// writers, the forms and the checks agree on them.
#pragma once

namespace rw {

// Characters a value holds, without the terminator.
inline constexpr int kNumberLen = 5, kNameLen = 30, kDateLen = 11, kPlaceLen = 24, kItemLen = 31,
                     kGroupLen = 1;

// Buffer sizes, the characters and the terminator: what readField and the
// field editor are given for each kind of value.
inline constexpr int kNumberFieldSize = kNumberLen + 1, kNameFieldSize = kNameLen + 1,
                     kDateFieldSize = kDateLen + 1, kPlaceFieldSize = kPlaceLen + 1,
                     kItemFieldSize = kItemLen + 1, kGroupFieldSize = kGroupLen + 1;

// A record's spouse slots (number, marriage place and date each) and its
// free items, whose headings the data file set names.
inline constexpr int kSpouseSlots = 4, kItemCount = 5;

// The numbers a person can have: a record is saved only under one of these.
inline constexpr long kLowestPersonNumber = 1, kHighestPersonNumber = 9999;

}  // namespace rw
