// Loose ends: what is missing and what cannot be right, each line naming
// the person by number so that it can be typed into the person form.
// Ages are reckoned by the calendar; a vague date counts only when every
// day it may mean breaks the rule (see dateReckoning.h).
#pragma once
#include <string>
#include <vector>

#include "reports/familyModel.h"
#include "reports/reportOptions.h"

namespace rw::reports {

struct LooseEndLimits {
  int marriedBefore = 17, marriedAfter = 50;  // years of age at a marriage
  int motherBefore = 17, motherAfter = 48;    // a mother's age at a child's birth
  int fatherBefore = 18, fatherAfter = 65;
  int aliveAfter = 90;       // years since birth with no death told
  int childrenApart = 25;    // years between the first and the last child's birth
  int fatherDiedMonths = 9;  // a child may be born this long after the father's death
};

enum class LooseEndRule {
  noBirthDate,
  noParents,
  noRecord,
  unreadableDate,
  bornAfterDeath,
  marriedYoung,
  marriedOld,
  motherYoung,
  motherOld,
  fatherYoung,
  fatherOld,
  aliveTooLong,
  childrenFarApart,
  bornAfterParentDied,
  endOfLine,
  possibleDuplicate,
};

struct LooseEnd {
  LooseEndRule rule;
  int person = 0;
  std::string what;  // the line, after the person
};

// Over everyone; the end-of-line ancestors of options.person (when one is
// chosen) to its generations.
std::vector<LooseEnd> looseEnds(const Family& family, const ReportOptions& options,
                                const LooseEndLimits& limits = {});
std::string looseEndsDocument(const Family& family, const ReportOptions& options);

}  // namespace rw::reports
