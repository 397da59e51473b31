// The name/number pairs of a form's field table: which pair the cursor is
// on, filling a pair from a person number, and F2's names window on it.
// Every screen with such pairs (person form, family view, group entry) goes
// through here, so that they agree on what "the pair under the cursor" is.
#pragma once
#include <cstdint>
#include <string>

#include "entry/desk.h"
#include "screens/navigator.h"

namespace rw {

// The entry of the pair's name field when field is a name field followed by
// a number field, or a number field after a name field; otherwise -1.
int pairNameEntry(const FieldTable& table, int field);

// A person number as the family lists hold it: the leading digits of text,
// or 0 when there are none or they do not fit 16 bits.
std::uint16_t personNumberValue(const std::string& text);

// Empties the pair, writes number into it with "%u" (unless it is 0) and
// looks the name up; a number without an index entry leaves both empty.
// True when the pair shows a person.
bool fillPair(NameIndex& names, std::uint16_t number, std::string& name, std::string& numberText);

// F2: the names window, started at the number of the pair under the cursor;
// a chosen person fills that pair. The current field is put back. True when
// the pair was filled.
bool pickPairFromNames(Desk& desk, const FieldTable& table, const FieldBuffers& buffers);

// The record of the person form's number, its implied spouses and the
// names of father, mother and spouses, as the family screens load a person
// (the name stays what it is).
void loadChosenPerson(Desk& desk);
// SELECT: the pair under the cursor (when there is one) becomes the person
// form's name and number, and that person's record, implied spouses and
// relatives' names are loaded into the form.
void selectPair(Desk& desk, const FieldTable& table, const FieldBuffers& buffers);
// Copies the pair under the cursor into name and number; false when the
// cursor is on no pair (they are left as they were).
bool copyPair(const FieldTable& table, const FieldBuffers& buffers, int field, std::string& name,
              std::string& number);

}  // namespace rw
