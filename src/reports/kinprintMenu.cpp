// The menu is one full-screen image with the nine reports on it; the chosen
// line is shown in the bar colour. Enter (or the report's digit) opens its
// options panel; from there the report goes to the printout destination.
#include "reports/kinprintMenu.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/calendar.h"
#include "screens/interruptedChange.h"
#include "platform/console.h"
#include "reports/chartCommand.h"
#include "reports/reportOptionsPanel.h"
#include "reports/reportPrinting.h"
#include "store/dataSetLock.h"
#include "store/dateReckoning.h"
#include "store/settings.h"
#include "toolkit/boxes.h"
#include "toolkit/choiceMenu.h"
#include "toolkit/colours.h"
#include "toolkit/consoleOutput.h"
#include "toolkit/keyBar.h"
#include "toolkit/screenImage.h"

namespace rw::reports {
namespace {

using namespace utilityScreen;

constexpr int kFirstChoiceRow = 8, kChoiceCol = 16, kChoiceWidth = 50;
constexpr int kReports = static_cast<int>(std::size(kReportNames));
constexpr int kChartChoice = kReports;  // CHARTS, after the reports, typed as 0
constexpr int kChoices = kReports + 1;

const char* const kChoiceText[kChoices] = {
    "1  Pedigree chart",
    "2  Family group sheet",
    "3  Descendants",
    "4  Ancestor list (numbered ancestors)",
    "5  Person sheet",
    "6  Name index",
    "7  Calendar of birthdays and weddings",
    "8  Loose ends and data checks",
    "9  Relationship of two people",
    "0  CHARTS: boxes and lines to a PDF or SVG file",
};

ScreenImage menuImage() {
  std::vector<std::string> rows(25);
  rows[0] = "╔══════════════════════════════════════════════════════════════════════════════╗";
  rows[1] = "║                  R O O T W E A V E   K I N P R I N T                         ║";
  rows[2] = "║                  Reports and charts of the data file set                     ║";
  rows[3] = "╚══════════════════════════════════════════════════════════════════════════════╝";
  rows[kFirstChoiceRow - 3] = "      Choose with the arrows and Enter, or type the number:";
  ScreenImage img = ScreenImage::fromText(80, rows, kScreen);
  img.setAttr(2, 2, 79, 3, kTitle);
  return img;
}

void drawMenu(int chosen) {
  paintFullScreen(menuImage().bytes);
  printPadded(7, 5, kText, "Data file set: [" + settings().baseName + "]   Printout destination: " +
                           settings().outputDevice, 72);
  for (int k = 0; k < kChoices; ++k)
    printPadded(kChoiceCol, kFirstChoiceRow + k, k == chosen ? kChosen : kScreen, std::string(" ") + kChoiceText[k],
            kChoiceWidth);
  printPadded(7, 19, kText, "Esc stops a report while it prints.", 60);
  showKeyBar({"HELP", "", "", "", "", "", "", "", "", "QUIT"});
}

long todayNumber() {
  const platform::CalendarDate d = platform::today();
  return dayNumber(d.year, d.month, d.day);
}

// The options panel and the printing of one report. The options stay for
// the next report of the run, so that a person chosen once is kept.
void runReport(Family& family, ReportKind kind, ReportOptions& kept) {
  ReportOptions options = kept;
  options.kind = kind;
  options.generations = 0;
  if (kind == ReportKind::calendar) options.living = LivingRule::omit;
  if (!editReportOptions(family, options)) return;
  options.today = todayNumber();
  kept.person = options.person;
  kept.other = options.other;
  clearScreen();
  const PrintOutcome out = printReport(family, options);
  if (!out.ok) {
    const auto why = alertLines(out.problem);
    alertBox("THE REPORT WAS NOT PRINTED", why[0], why[1], why[2], AlertWait::ThreeSeconds);
  } else if (out.partKept) {
    alertBox(reportName(kind).title, "STOPPED", settings().outputDevice + " KEEPS WHAT", "WAS PRINTED UNTIL THEN",
             AlertWait::ThreeSeconds);
  } else if (out.stopped) {
    alertBox(reportName(kind).title, "STOPPED", "", "", AlertWait::ThreeSeconds);
  }
}

// A chart: the person, generations and living people on the pedigree's
// panel, then the kind of chart and its file.
void runChart(Family& family, ReportOptions& kept) {
  ReportOptions options = kept;
  options.kind = ReportKind::pedigree;
  options.generations = 0;
  if (!editReportOptions(family, options)) return;
  kept.person = options.person;
  // Both answers start empty, so that what is typed is all there is;
  // Enter alone takes the hourglass and CHART.PDF.
  std::string kind;
  if (promptBox("CHARTS", "A ANCESTORS, D DESCENDANTS,", "H HOURGLASS (BOTH)?", kind, 2) == key::Esc) return;
  ChartJob job;
  switch (kind.empty() ? 'H' : kind[0] & ~0x20) {
    case 'A':
      job.options.kind = ChartKind::ancestors;
      break;
    case 'D':
      job.options.kind = ChartKind::descendants;
      break;
    default:
      job.options.kind = ChartKind::hourglass;
      break;
  }
  if (promptBoxScrolling("THE CHART GOES TO THE FILE", "(ENDING IN .PDF OR .SVG;", "ENTER ALONE: CHART.PDF)",
                         job.output, 63, 40) == key::Esc)
    return;
  if (job.output.empty()) job.output = "CHART.PDF";
  job.options.person = options.person;
  job.options.generations = std::min(generationsFor(options), kMaxChartGenerations);
  job.options.living = options.living;
  job.options.today = todayNumber();
  const ChartOutcome out = makeChart(family, job);
  const auto why = alertLines(out.message);
  alertBox(out.ok ? "THE CHART WAS WRITTEN" : "THE CHART WAS NOT WRITTEN", why[0], why[1], why[2],
           AlertWait::ThreeSeconds);
}

}  // namespace

int runKinprintMenu(const FinishedChange& setup) {
  // Reports only read the set, but under its lock (handed over by the
  // driver) no other program changes it while a report is made.
  const DataSetLock lock = lockDataSet(settings());
  if (!lock.held()) {
    const auto why = alertLines(lock.refusal());
    alertBox("THE DATA FILE SET IS IN USE", why[0], why[1], why[2], AlertWait::ThreeSeconds);
    return 1;
  }
  // A report of a half-deleted person would print what is no longer there.
  finishChangesAtStart(setup);
  Family family;
  std::string error;
  if (!readFamily(settings().baseName, family, error)) {
    const auto why = alertLines(error);
    alertBox("THE DATA FILE SET CANNOT BE READ", why[0], why[1], why[2], AlertWait::ThreeSeconds);
    return 1;
  }
  ReportOptions kept;
  runChoiceMenu({kChoices, "KINPRINT.HLP", drawMenu, [&](int chosen) {
                   if (chosen == kChartChoice)
                     runChart(family, kept);
                   else
                     runReport(family, kReportNames[chosen].kind, kept);
                 }});
  return 0;
}

}  // namespace rw::reports
