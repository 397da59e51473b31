// kinprint's charts: `kinprint chart ancestors|descendants|hourglass
// --person N [options] --output FILE.pdf|FILE.svg`, and the one job that
// both the command line and the menu run.
#pragma once
#include <string>

#include "reports/chartDrawing.h"
#include "reports/familyModel.h"

namespace rw::reports {

struct ChartJob {
  ChartOptions options;
  ChartPaging paging = ChartPaging::fit;
  std::string output;  // FILE.PDF or FILE.SVG (any case)
};

struct ChartOutcome {
  bool ok = false;
  std::string message;  // what was written, or why not
};

// Lays out, draws (PDF or SVG by the output's extension) and writes the
// chart whole through a work file beside it, or not at all.
ChartOutcome makeChart(const Family& family, const ChartJob& job);

// The chart command's arguments after "chart"; exit status as kinprint's.
int chartMain(int argc, char** argv);

}  // namespace rw::reports
