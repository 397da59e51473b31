// Who counts as living, for what leaves the set about a person (kinport's
// export, kinprint's reports): nobody told of a death, and born under
// kLivingYears ago, or without a birth date but with a child born under
// kLivingChildYears ago. A vague date counts by the latest day it may mean,
// so that "ABT 1925" is taken for a birth that may be recent.
#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "store/personRecord.h"
#include "store/storedDate.h"

namespace rw {

inline constexpr int kLivingYears = 100;
inline constexpr int kLivingChildYears = 80;

// How living people are shown outside the set: everything, their names only, or not at all.
enum class LivingRule { full, namesOnly, omit };
// "full", "names" or "omit" (as the command lines spell them); nothing for another word.
std::optional<LivingRule> livingRuleNamed(std::string_view word);

// A death date or place is on the record.
bool deathTold(const PersonRecord& record);

// today is a day number (dateReckoning.h). birth and childBirths are the
// person's and the children's birth dates as read (nothing: no date).
bool isLiving(bool deathIsTold, const std::optional<StoredDate>& birth,
              const std::vector<std::optional<StoredDate>>& childBirths, long today);

}  // namespace rw
