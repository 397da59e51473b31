/*
 * Treats a name field and the number field right after it as one pair, so a caller may give the
 * entry of either. Picking, copying and selecting find the pair through pairNameEntry and check
 * its buffers before touching them. Selecting goes on to load the whole person into the desk.
 */
#include "entry/fieldPairs.h"

#include "entry/personForm.h"
#include "screens/namesWindow.h"
#include "store/fileCache.h"

namespace rw {

int pairNameEntry(const FieldTable& table, int field) {
  const int count = tableLength(table);
  if (isPairName(table, count, field)) return field;
  // The name stands one entry before its number, so for a pair at 4 and 5 both fields give 4.
  if (isPairNumber(table, count, field)) return field - 1;
  return -1;
}

std::uint16_t personNumberValue(const std::string& text) {
  bool digits = false;
  const long n = leadingNumber(text, &digits);
  // 70000 gives 0 here, where a bare cast would turn it into 4464, somebody else's number.
  return digits && n > 0 && n <= 0xFFFF ? static_cast<std::uint16_t>(n) : 0;
}

bool fillPair(NameIndex& names, std::uint16_t number, std::string& name, std::string& numberText) {
  name.clear();
  numberText.clear();
  if (number == 0) return false;
  numberText = std::to_string(number);
  names.matchNameNumber(name, numberText);
  // A failed lookup has emptied numberText, and that is how it is noticed.
  return !numberText.empty();
}

bool pickPairFromNames(Desk& desk, const FieldTable& table, const FieldBuffers& buffers) {
  const int field = desk.currentField;
  const int nameEntry = pairNameEntry(table, field);
  const bool havePair = nameEntry >= 0 && nameEntry + 1 < static_cast<int>(buffers.size()) &&
                        buffers[nameEntry] != nullptr && buffers[nameEntry + 1] != nullptr;
  const std::string start = havePair ? *buffers[nameEntry + 1] : std::string();
  const std::uint16_t chosen = namesWindow(desk.namesWindowContext(), start);
  // Put back before either return, so a cancelled window keeps the cursor too.
  desk.currentField = field;
  if (chosen == 0 || !havePair) return false;
  fillPair(desk.names, chosen, *buffers[nameEntry], *buffers[nameEntry + 1]);
  return true;
}

bool copyPair(const FieldTable& table, const FieldBuffers& buffers, int field, std::string& name,
              std::string& number) {
  const int entry = pairNameEntry(table, field);
  if (entry < 0 || entry + 1 >= static_cast<int>(buffers.size()) || !buffers[entry] || !buffers[entry + 1])
    return false;
  // Copies first: name and number may be the very buffers of the pair.
  const std::string n = *buffers[entry], num = *buffers[entry + 1];
  name = n;
  number = num;
  return true;
}

void selectPair(Desk& desk, const FieldTable& table, const FieldBuffers& buffers) {
  PersonRecord& p = desk.person;
  // On no pair this changes nothing, and the person already there is loaded again.
  copyPair(table, buffers, desk.currentField, p.name, p.number);
  loadChosenPerson(desk);
}

void loadChosenPerson(Desk& desk) {
  PersonRecord& p = desk.person;
  // A copy, since p itself is handed over to be filled.
  const std::string number = p.number;
  desk.personFile.findPerson(p, number);
  desk.personFile.addImpliedSpouses(p, number);
  fillRelativeNames(desk);
}

}  // namespace rw
