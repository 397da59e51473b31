// Ancestors numbered as in an ancestor list (1 the person, 2n the father of
// n, 2n + 1 the mother) and descendants numbered 1, 1.1, 1.1.2 (the number
// of the parent, a point and the child's place among the children). A
// person met a second time, through a cousin marriage or a loop in the
// data, is not followed again but points to where he was first.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "reports/familyModel.h"
#include "reports/reportOptions.h"

namespace rw::reports {

struct AncestorEntry {
  std::uint64_t number = 0;  // the ancestor number
  int generation = 1;
  int person = 0;
  std::uint64_t see = 0;  // not 0: the same person stands first at this number
};
// By generation, then number; up to generations (1: the person alone).
std::vector<AncestorEntry> ancestorEntries(const Family& family, int person, int generations);

struct DescendantEntry {
  std::string number;  // "1.2.1"
  int generation = 1;
  int person = 0;
  std::string see;  // not empty: the person stands first under this number
};
// Depth first, children in .GEN order, to depth generations.
std::vector<DescendantEntry> descendantEntries(const Family& family, int person, int generations);

std::string ancestorDocument(const Family& family, const ReportOptions& options);
std::string descendantDocument(const Family& family, const ReportOptions& options);

}  // namespace rw::reports
