/*
 * Turns the arguments after "chart" into a chart file and an exit status. chartMain checks the
 * whole command line first, then loads the settings, takes the data set's lock, reads the family,
 * finds the person and hands the filled ChartJob to makeChart. makeChart lays out, draws and
 * writes, and reports through its ChartOutcome instead of printing. The status is 2 for a wrong
 * command line, 1 for a later failure, and 0 for a written chart or a request for help.
 */
#include "reports/chartCommand.h"

#include <cstdio>
#include <cstring>

#include "platform/calendar.h"
#include "platform/paperSize.h"
#include "printing/outputDestination.h"
#include "printing/outputStream.h"
#include "reports/reportDocument.h"
#include "store/dataSetLock.h"
#include "store/dateReckoning.h"
#include "store/settings.h"
#include "telling/displaySettings.h"

namespace rw::reports {
namespace {

constexpr const char* kChartUsage =
    "usage: kinprint chart ancestors|descendants|hourglass --person N --output FILE.pdf|FILE.svg\n"
    "                [--set BASE] [--generations G] [--colours line|generation|none]\n"
    "                [--living full|names|omit] [--wall]\n"
    "G is 1 to 8 (4 unless given). --wall tiles a PDF over pages at full size\n"
    "instead of scaling it to one page.\n";

int usage(const std::string& problem) {
  std::fprintf(stderr, "kinprint: %s\n", problem.c_str());
  std::fputs(kChartUsage, stderr);
  return 2;
}

std::string todayText() {
  static constexpr const char* kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                            "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  const platform::CalendarDate d = platform::today();
  // Adding 11 before the remainder maps month 1 to index 0 and month 12 to 23 % 12 = 11, and keeps
  // a month of 0 inside the table as well.
  return std::to_string(d.day) + " " + kMonths[(d.month + 11) % 12] + " " + std::to_string(d.year);
}

}  // namespace

// Expects options.person and options.today to be filled in already. Nothing is laid out until the
// output name is accepted, and nothing is written until the drawing has succeeded.
ChartOutcome makeChart(const Family& family, const ChartJob& job) {
  ChartOutcome r;
  const std::string ending = printing::upperExtension(job.output);
  if (ending != "PDF" && ending != "SVG") {
    r.message = "a chart goes to a file ending in .pdf or .svg: " + job.output;
    return r;
  }
  const auto where = printing::classifyDestination(job.output);
  if (where.kind != printing::OutputDestination::Kind::File) {
    r.message = "Cannot open '" + job.output + "': " + (where.refusal.empty() ? "not a file" : where.refusal);
    return r;
  }
  const ChartLayout layout = layoutChart(family, job.options);
  // The root person gets a box whatever the living rule says, so no boxes means that the person is
  // not in the family.
  if (layout.boxes.empty()) {
    r.message = "no person " + std::to_string(job.options.person) + " in the data file set";
    return r;
  }
  const ChartDrawing drawing =
      drawChart(layout, ending == "PDF" ? ChartFormat::pdf : ChartFormat::svg, job.paging,
                platform::paperSize(settings().paperSize), job.options.colours, todayText());
  if (!drawing.ok) {
    r.message = drawing.problem;
    return r;
  }
  if (std::string problem = printing::OutputStream::writeWholePrintout(job.output, drawing.bytes);
      !problem.empty()) {
    r.message = problem;
    return r;
  }
  r.ok = true;
  // Counts boxes, so a spouse who is merely named on a line of someone's box is not among the
  // people.
  r.message = job.output + ": " + std::to_string(layout.boxes.size()) + " people on " +
              std::to_string(drawing.pages) + (drawing.pages == 1 ? " page" : " pages");
  return r;
}

int chartMain(int argc, char** argv) {
  // argv[0] is the kind of chart here, not a program name; options start at index 1.
  if (argc < 1) return usage("chart needs ancestors, descendants or hourglass");
  const std::string kind = argv[0];
  ChartJob job;
  if (kind == "ancestors")
    job.options.kind = ChartKind::ancestors;
  else if (kind == "descendants")
    job.options.kind = ChartKind::descendants;
  else if (kind == "hourglass")
    job.options.kind = ChartKind::hourglass;
  else if (kind == "--help") {
    std::fputs(kChartUsage, stdout);
    return 0;
  } else
    return usage("chart needs ancestors, descendants or hourglass, not " + kind);
  std::string base, person;
  for (int k = 1; k < argc; ++k) {
    const std::string arg = argv[k];
    // Moves k on to the option's value, so the loop's own step then passes over it. A missing or
    // empty value returns false and leaves k where it was.
    auto value = [&](std::string& into) {
      if (k + 1 >= argc || !*argv[k + 1]) return false;
      into = argv[++k];
      return true;
    };
    std::string v;
    if (arg == "--set") {
      if (!value(base)) return usage("--set needs a base name");
    } else if (arg == "--person") {
      if (!value(person)) return usage("--person needs a number or a name");
    } else if (arg == "--output") {
      if (!value(job.output)) return usage("--output needs a file name");
    } else if (arg == "--generations") {
      // One character exactly, so "10" and "08" are refused and the digit converts by a plain
      // subtraction. value() has already refused an empty string, which makes v[0] a real
      // character.
      if (!value(v) || v.size() > 1 || v[0] < '1' || v[0] > '8')
        return usage("--generations needs a number from 1 to 8");
      job.options.generations = v[0] - '0';
    } else if (arg == "--colours" || arg == "--colors") {
      if (!value(v)) return usage("--colours needs line, generation or none");
      if (v == "line")
        job.options.colours = ChartColours::byLine;
      else if (v == "generation")
        job.options.colours = ChartColours::byGeneration;
      else if (v == "none")
        job.options.colours = ChartColours::none;
      else
        return usage("--colours needs line, generation or none");
    } else if (arg == "--living") {
      if (!value(v)) return usage("--living needs full, names or omit");
      if (v == "full")
        job.options.living = LivingRule::full;
      else if (v == "names")
        job.options.living = LivingRule::namesOnly;
      else if (v == "omit")
        job.options.living = LivingRule::omit;
      else
        return usage("--living needs full, names or omit");
    } else if (arg == "--wall") {
      job.paging = ChartPaging::wall;
    } else {
      return usage("unknown option " + arg);
    }
  }
  if (person.empty()) return usage("a chart needs --person");
  if (job.output.empty()) return usage("a chart needs --output FILE.pdf or FILE.svg");
  // makeChart tests the ending too; testing it here makes a wrong one a usage error, with status
  // 2, before the settings or the lock are touched.
  const std::string ending = printing::upperExtension(job.output);
  if (ending != "PDF" && ending != "SVG") return usage("--output must end in .pdf or .svg");

  loadDisplayedSettings();
  // The file names are derived again after the base name changes, and before lockDataSet is given
  // the settings.
  if (!base.empty()) {
    settings().baseName = base;
    deriveFileNames(settings());
  }
  // A local that lives until chartMain returns, so the reading and the writing of the chart both
  // happen while it is held.
  const DataSetLock lock = lockDataSet(settings());
  if (!lock.held()) {
    std::fprintf(stderr, "kinprint: %s\n", lock.refusal().c_str());
    return 1;
  }
  Family family;
  std::string error;
  if (!readFamily(settings().baseName, family, error)) {
    std::fprintf(stderr, "kinprint: %s\n", error.c_str());
    return 1;
  }
  const platform::CalendarDate now = platform::today();
  // Must be set before makeChart, because the layout uses it to decide who counts as living.
  job.options.today = dayNumber(now.year, now.month, now.day);
  // Stores the number found and tests it at once: 0 means no match.
  if (!(job.options.person = findPerson(family, person))) {
    std::fprintf(stderr, "kinprint: no person %s in the data file set %s\n", person.c_str(),
                 settings().baseName.c_str());
    return 1;
  }
  const ChartOutcome r = makeChart(family, job);
  std::fprintf(r.ok ? stdout : stderr, "%s%s\n", r.ok ? "" : "kinprint: ", r.message.c_str());
  return r.ok ? 0 : 1;
}

}  // namespace rw::reports
