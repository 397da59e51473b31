// The pedigree chart: a person and the three generations before him on one
// chart, 15 places numbered as in an ancestor list (1 the person, 2p the
// father of p, 2p + 1 the mother). The people of the last column whose
// parents are known go on further charts, numbered as they are met.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "reports/familyModel.h"
#include "reports/reportOptions.h"

namespace rw::reports {

inline constexpr int kChartPlaces = 15;

struct PedigreeChart {
  int number = 1;                   // chart 1, 2, ...
  int firstGeneration = 1;          // the generation of place 1, counted from the chosen person
  int fromChart = 0, fromPlace = 0;  // where its place 1 stands on an earlier chart
  std::array<int, kChartPlaces + 1> person{};    // [place]: a person number, 0 when empty
  std::array<int, kChartPlaces + 1> continued{};  // [8..15]: the chart that goes on, 0 none
  std::array<bool, kChartPlaces + 1> seeEarlier{};  // continued names a chart made before (a collapse or a loop)
};

// Charts up to generations from the chosen person (4: one chart).
std::vector<PedigreeChart> pedigreeCharts(const Family& family, int person, int generations);
// The marked-up document.
std::string pedigreeDocument(const Family& family, const ReportOptions& options);

}  // namespace rw::reports
