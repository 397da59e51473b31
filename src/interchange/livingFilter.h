// The set as an export may show it: living people (livingPeople.h) whole,
// by name only, or left out.
#pragma once
#include "store/dataSet.h"
#include "store/livingPeople.h"

namespace rw::interchange {

struct LivingFiltered {
  DataSet set;
  int living = 0;  // how many people the rule held back (by name only or left out)
};

// With namesOnly a living person keeps the name and the links to parents
// and spouses; dates, places, items, marriages, biography, references and
// address go. With omit the person goes whole, and so do the links others
// have to them (and the marriage to them). today is a day number.
LivingFiltered withLivingRule(const DataSet& set, LivingRule rule, long today);

}  // namespace rw::interchange
