// PDF output on a generated 9999-person set: INSTRUCT.DOC printed on
// printer type 5 into a PDF file, and a descendant chart of about a
// thousand people (the first person, 7 generations) laid out and drawn as
// PDF and SVG. Goal for each: well under a second. Sizes are the files'.
//
//   pdfBench [DIR] [ROUNDS]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "benchSupport.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/paperSize.h"
#include "printing/documentPrinter.h"
#include "reports/chartDrawing.h"
#include "reports/chartLayout.h"
#include "store/dateReckoning.h"
#include "reports/familyModel.h"
#include "store/settings.h"

namespace {

using rw::bench::Clock;
using rw::bench::msBetween;

}  // namespace

// Times four steps a round: printing the guide to a file, laying out the chart, and drawing that
// one layout as PDF and as SVG. The family is read once before the rounds, so no figure includes
// reading the data set.
int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  std::string dir = argc > 1 ? argv[1] : "";
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
  rw::tools::DataSetSummary summary;
  if (!rw::bench::makeGeneratedSet("pdfBench", dir, summary)) return 1;
  rw::bench::useGeneratedSetSettings();
  // No keys: the printer's polls between lines find none.
  rw::platform::ScriptedKeyboard noKeys;
  rw::platform::installKeyboard(&noKeys);
  const std::string share = rw::platform::shareDirectory();
  // The document is opened by its plain name below, so it has to be in the current folder.
  // Overwriting lets a DIR that already holds these files be used again; copy_file would otherwise
  // throw.
  for (const char* f : {"INSTRUCT.DOC", "FAMTREE.PCX", "PERSFORM.PCX"})
    fs::copy_file(share + "/" + f, f, fs::copy_options::overwrite_existing);

  std::vector<double> guide, layout, pdf, svg;
  std::size_t guideBytes = 0, pdfBytes = 0, svgBytes = 0, boxes = 0;
  bool ok = true;
  rw::reports::Family family;
  std::string error;
  // A failed read leaves ok false, so the loop below never starts, and error is printed at the
  // end.
  ok = rw::reports::readFamily("BIG", family, error);
  rw::reports::ChartOptions options;
  options.kind = rw::reports::ChartKind::descendants;
  options.person = 1;
  options.generations = 7;
  // A fixed day, the same as the "3 JAN 2027" given to the drawings, keeps the chart from
  // depending on the day of the run.
  options.today = rw::dayNumber(2027, 1, 3);
  const rw::platform::PaperSize paper = rw::platform::paperSize("LETTER");
  // The first failed round ends the loop, the warming round included.
  for (int r = -1; r < rounds && ok; ++r) {
    rw::settings().printerType = "5";
    rw::settings().outputDevice = "GUIDE.PDF";
    auto t = Clock::now();
    {
      // The block ends before the clock is read, so closing the output and destroying the printer
      // count towards the guide's time.
      rw::printing::DocumentPrinter printer;
      printer.pageNumber = 1;
      // The document is printed only if the device opened; both calls report success as 1.
      ok = printer.openOutputDevice() == 1 && printer.printDocument("INSTRUCT.DOC") == 1 && ok;
      printer.closeOutput();
    }
    const double g = msBetween(t, Clock::now());
    t = Clock::now();
    // Both drawings use this layout, so their times leave it out. A chart from start to finish
    // costs the sum: 20 ms of layout and 5 ms of drawing make 25 ms.
    const rw::reports::ChartLayout chart = rw::reports::layoutChart(family, options);
    const double l = msBetween(t, Clock::now());
    t = Clock::now();
    // The drawing stays in memory as bytes, so unlike the guide's figure this one has no file
    // writing in it.
    const auto asPdf =
        rw::reports::drawChart(chart, rw::reports::ChartFormat::pdf, rw::reports::ChartPaging::fit, paper,
                               rw::reports::ChartColours::byLine, "3 JAN 2027");
    const double p = msBetween(t, Clock::now());
    t = Clock::now();
    const auto asSvg =
        rw::reports::drawChart(chart, rw::reports::ChartFormat::svg, rw::reports::ChartPaging::fit, paper,
                               rw::reports::ChartColours::byLine, "3 JAN 2027");
    const double s = msBetween(t, Clock::now());
    ok = ok && asPdf.ok && asSvg.ok;
    if (r < 0) continue;  // one round to warm the caches
    guide.push_back(g);
    layout.push_back(l);
    pdf.push_back(p);
    svg.push_back(s);
    // The sizes and the box count are overwritten each round, so the last round's are printed
    // beside the medians.
    guideBytes = fs::file_size("GUIDE.PDF");
    pdfBytes = asPdf.bytes.size();
    svgBytes = asSvg.bytes.size();
    boxes = chart.boxes.size();
  }
  // The working folder is moved out of the set before the set is deleted. The deletion does not
  // depend on whether DIR was given as an argument.
  fs::current_path(fs::temp_directory_path());
  fs::remove_all(dir);
  if (!ok) {
    // Only readFamily fills error, so after a failed print or drawing the message ends without a
    // reason.
    std::fprintf(stderr, "pdfBench: a run failed %s\n", error.c_str());
    return 1;
  }
  using rw::bench::median;
  std::printf("%d rounds, medians; goal for each well under 1000 ms\n", rounds);
  std::printf("%-52s %9.3f ms  %zu bytes\n", "INSTRUCT.DOC to PDF (type 5)", median(guide), guideBytes);
  std::printf("%-52s %9.3f ms  %zu boxes\n", "descendant chart of #1, 7 generations: layout", median(layout),
              boxes);
  std::printf("%-52s %9.3f ms  %zu bytes\n", "  drawn as PDF", median(pdf), pdfBytes);
  std::printf("%-52s %9.3f ms  %zu bytes\n", "  drawn as SVG", median(svg), svgBytes);
  return 0;
}
