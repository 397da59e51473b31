/*
 * Prints a report by way of a temporary document: the text is written to a file, the printer reads
 * it back, and the file is removed whether or not the destination could be opened. An Esc press
 * reaches the result through escapeCount in the shared editor state.
 */
#include "reports/reportPrinting.h"

#include "platform/dos.h"
#include "printing/documentPrinter.h"
#include "reports/reportDocument.h"
#include "store/dataSet.h"
#include "telling/outcomeTeller.h"
#include "toolkit/fieldEditor.h"

namespace rw::reports {

PrintOutcome printReport(const Family& family, const ReportOptions& options) {
  PrintOutcome out;
  const Outcome written = writeWholeFile(kReportDocumentFile, reportDocument(family, options), out.problem);
  tellOutcome(written);
  if (!written) return out;
  printing::DocumentPrinter printer;
  printer.pageNumber = 1;
  printer.pageHeading = [&](unsigned page) { return pageHeading(family, options, page); };
  // A press counted before this run would otherwise read as a stop below.
  editorState().escapeCount = 0;
  if (!printer.openOutputDevice()) {
    platform::dos().remove(kReportDocumentFile);
    out.problem = "the printout destination " + settings().outputDevice + " cannot be opened";
    return out;
  }
  const bool printed = printer.printDocument(kReportDocumentFile);
  out.stopped = editorState().escapeCount != 0;
  out.partKept = !printer.stoppedNote().empty();
  // The output is closed before the document is removed, and what closing reports outranks a
  // failed read.
  const std::string unfinished = printer.closeOutput();
  platform::dos().remove(kReportDocumentFile);
  editorState().escapeCount = 0;
  if (!unfinished.empty()) {
    // The file could not take the printout (a full disk, a refused rename).
    out.problem = unfinished;
    return out;
  }
  if (!printed) {
    out.problem = std::string("the report could not be read back from ") + kReportDocumentFile;
    return out;
  }
  out.ok = true;
  return out;
}

}  // namespace rw::reports
