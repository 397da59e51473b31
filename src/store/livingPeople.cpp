/*
 * Decides from death details, birth date and children's births whether a person counts as living,
 * and turns a command word into a LivingRule.
 */
#include "store/livingPeople.h"

#include <algorithm>

#include "store/dateReckoning.h"

namespace rw {

std::optional<LivingRule> livingRuleNamed(std::string_view word) {
  if (word == "full") return LivingRule::full;
  if (word == "names") return LivingRule::namesOnly;
  if (word == "omit") return LivingRule::omit;
  return std::nullopt;
}

bool deathTold(const PersonRecord& record) { return !record.deathDate.empty() || !record.deathPlace.empty(); }

bool isLiving(bool deathIsTold, const std::optional<StoredDate>& birth,
              const std::vector<std::optional<StoredDate>>& childBirths, long today) {
  if (deathIsTold) return false;
  const DayDate now = dayDate(today);
  // 28 stands for 29 February, which the year years back may lack.
  auto recent = [&](const StoredDate& d, int years) {
    // On 31 March 2024 the 100-year limit is 28 March 1924, and a birth on that day still counts.
    return daySpan(d).latest >= dayNumber(now.year - years, now.month, std::min(now.day, 28));
  };
  // A known birth date decides alone, however recent the children's dates are.
  if (birth) return recent(*birth, kLivingYears);
  for (const auto& child : childBirths)
    if (child && recent(*child, kLivingChildYears)) return true;
  // Without any dates the answer is not living.
  return false;
}

}  // namespace rw
