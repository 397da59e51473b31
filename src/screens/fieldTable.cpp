/*
 * Answers questions about a form's field table by position. The pair tests look only within count,
 * so a name in the last counted entry has no number.
 */
#include "screens/fieldTable.h"

namespace rw {

int tableLength(const FieldTable& table) {
  int n = 0;
  while (n < static_cast<int>(table.size()) && table[n].column != 0) ++n;
  return n;
}

bool isPairName(const FieldTable& table, int count, int i) {
  return i >= 0 && i + 1 < count && table[i].use == FieldUse::name && table[i + 1].use == FieldUse::number;
}

bool isPairNumber(const FieldTable& table, int count, int i) {
  return i > 0 && i < count && table[i].use == FieldUse::number && table[i - 1].use == FieldUse::name;
}

}  // namespace rw
