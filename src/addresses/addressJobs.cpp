/*
 * Runs the address book's work on files and printers: loading, printing, export and vCard import.
 * loadBook comes first, since the other jobs use the people and sorted rows it fills in. The jobs
 * return a JobOutcome whose message is meant for the user. Printing either writes labels straight
 * to a PDF file or puts the document in a work file for the document printer, with device and
 * printer type carried by the shared settings for the length of the job. Import swaps in the
 * merged lines only after the book file is written.
 */
#include "addresses/addressJobs.h"

#include "addresses/csvExport.h"
#include "addresses/labelPdfForm.h"
#include "addresses/vcardWriter.h"
#include "platform/dos.h"
#include "platform/paperSize.h"
#include "printing/documentPrinter.h"
#include "printing/outputDestination.h"
#include "printing/outputStream.h"
#include "store/dataSet.h"
#include "store/settings.h"
#include "store/tempFiles.h"
#include "telling/outcomeTeller.h"

namespace rw::addresses {
namespace {

const char* outputName(AddressOutput what) {
  switch (what) {
    case AddressOutput::labels:
      return "labels";
    case AddressOutput::addressList:
      return "address list";
    case AddressOutput::phoneList:
      return "phone list";
    case AddressOutput::birthdayList:
      return "birthday list";
  }
  return "";
}

// The setting changed for one job and put back after it.
class DeviceFor {
 public:
  // The old device is copied before the body overwrites it, and the destructor puts it back on
  // whichever return ends the job. An empty device leaves the setting alone.
  explicit DeviceFor(const std::string& device) : saved_(settings().outputDevice) {
    if (!device.empty()) settings().outputDevice = device;
  }
  ~DeviceFor() { settings().outputDevice = saved_; }
  DeviceFor(const DeviceFor&) = delete;
  DeviceFor& operator=(const DeviceFor&) = delete;

 private:
  std::string saved_;
};

// Holds the printer type as DeviceFor holds the device, except that an empty type would be set
// too.
class PrinterTypeFor {
 public:
  explicit PrinterTypeFor(const std::string& type) : saved_(settings().printerType) {
    settings().printerType = type;
  }
  ~PrinterTypeFor() { settings().printerType = saved_; }
  PrinterTypeFor(const PrinterTypeFor&) = delete;
  PrinterTypeFor& operator=(const PrinterTypeFor&) = delete;

 private:
  std::string saved_;
};

// The PDF form of the labels: on the sheet of the paper in use, written
// as a printout file is (whole, or not at all).
JobOutcome printLabelSheets(const LoadedBook& loaded, int start, const std::string& target) {
  JobOutcome r;
  const LabelSheet& sheet = labelSheetFor(platform::paperSize(settings().paperSize));
  // The pages are made in memory first, so a conversion that fails leaves the target as it was.
  const printing::PdfResult pdf =
      printing::labelsAsPdf(placedLabels(loaded.view(), start, sheet), sheetPaper(sheet));
  if (!pdf.ok) {
    r.message = pdf.problem + "; nothing was printed";
    return r;
  }
  const printing::OutputDestination where = printing::classifyDestination(target);
  if (where.kind != printing::OutputDestination::Kind::File) {
    r.message = "cannot write " + target + ": " + (where.refusal.empty() ? "not a file" : where.refusal);
    return r;
  }
  if (std::string problem = printing::OutputStream::writeWholePrintout(target, pdf.bytes); !problem.empty()) {
    r.message = problem + "; nothing was printed";
    return r;
  }
  r.ok = true;
  r.message = "the labels went to " + target + " (" + sheet.name + ")";
  return r;
}

}  // namespace

bool loadBook(LoadedBook& loaded, std::string& problem) {
  // People are loaded before sort() because the order of the rows depends on them as well as on
  // the book. When the book cannot be read, the people are already replaced but the rows are still
  // the old ones.
  loaded.people.load();
  if (!readAddressBook(loaded.book)) {
    problem = "cannot read the address book " + settings().addressFile;
    return false;
  }
  loaded.sort();
  return true;
}

// An empty answer means the new book is in place; doneNotFlushed counts as that too.
std::string bookWriteProblem(const Outcome& status) {
  const std::string& f = settings().addressFile;
  switch (status.what) {
    case Happened::done:
    case Happened::doneNotFlushed:
      return {};
    case Happened::lockLost:
    case Happened::endMark:
      return f + " has data after an end mark (Ctrl+Z); it was left as it is";
    case Happened::noSpace:
    case Happened::spaceUnknown:  // the space check refused all the same
      return "not enough disk space to rewrite " + f + "; nothing was changed";
    case Happened::notCreated:
      return "cannot create " + std::string(kAddressTempName) + "; nothing was changed";
    case Happened::notReplaced:
      return "cannot put the new " + f + " in place; it is as it was, the new text is in " + kAddressTempName;
    default:
      return "cannot write the address book (disk full?); " + f + " is as it was";
  }
}

JobOutcome printOutput(const LoadedBook& loaded, AddressOutput what, int start, const std::string& device) {
  JobOutcome r;
  // Must stand before target is worked out, which reads the device from the settings. It lives to
  // the end of the function, so the chosen device is still set while the printer runs.
  const DeviceFor chosen(device);
  // Printer type 5 writes FAMILY.PDF for FAMILY, and its labels to a file
  // are the sheet form as for a name ending in .PDF.
  const bool typeFive = printing::printerTypeOf(settings().printerType).language == printing::PrinterLanguage::Pdf;
  const std::string target = typeFive ? printing::pdfDestination(settings().outputDevice) : settings().outputDevice;
  if (loaded.rows.empty()) {
    r.message = "the address book is empty; nothing was printed";
    return r;
  }
  const bool pdf = printing::upperExtension(target) == "PDF";
  // With type 5, a destination that counts as a file gets the label sheets even without a .PDF
  // ending; with other types the ending decides.
  const bool pdfFile =
      pdf || (typeFive && printing::classifyDestination(target).kind == printing::OutputDestination::Kind::File);
  if (pdfFile && what == AddressOutput::labels) return printLabelSheets(loaded, start, target);
  // Any other output named .PDF is printed as PDF pages, whatever the setup's type.
  const PrinterTypeFor type(pdf ? "5" : settings().printerType);
  const std::string doc = outputDocument(what, loaded.view(), start);
  auto work = createFreshFile(kPrintWorkFile);
  bool written = work && work->write(doc.data(), doc.size()) == doc.size();
  // close() stands before written in the chain so that it also runs after a short write, and its
  // own failure counts as well.
  written = work && work->close() && written;
  // Lets go of the file before it is removed or read by the printer.
  work.reset();
  if (!written) {
    platform::dos().remove(kPrintWorkFile);
    r.message =
        std::string("cannot write the printer's work file ") + kPrintWorkFile + "; nothing was printed";
    return r;
  }
  printing::DocumentPrinter printer;
  // Labels fill whole sheets: a page number would push them off their places.
  printer.pageNumber = what == AddressOutput::labels ? 0 : 1;
  if (!printer.openOutputDevice()) {
    platform::dos().remove(kPrintWorkFile);
    r.message = "cannot open " + target + "; nothing was printed";
    return r;
  }
  printer.printDocument(kPrintWorkFile);
  // An empty text means the print was finished. The work file is removed before the text is looked
  // at, so that happens in both cases.
  const std::string unfinished = printer.closeOutput();
  platform::dos().remove(kPrintWorkFile);
  if (!unfinished.empty()) {
    r.message = unfinished;
    return r;
  }
  r.ok = true;
  r.message = "the " + std::string(outputName(what)) + " went to " + target;
  return r;
}

JobOutcome exportBook(const LoadedBook& loaded, const std::string& file) {
  JobOutcome r;
  const std::string ending = printing::upperExtension(file);
  if (ending != "VCF" && ending != "CSV") {
    r.message = "the export file must end in .vcf (vCard) or .csv: " + file;
    return r;
  }
  const auto& d = platform::dos();
  for (const std::string* own : {&settings().addressFile, &settings().nameFile, &settings().personFile}) {
    // Host paths are compared, not the names as typed, so two spellings that lead to one path
    // match.
    if (d.hostPath(*own) == d.hostPath(file)) {
      r.message = file + " is one of the set's own files; nothing was written";
      return r;
    }
  }
  const std::string text = ending == "VCF" ? vcardExport(loaded.view()) : csvExport(loaded.view());
  // r.message is handed in for the problem text; the failed return below adds none of its own.
  const Outcome written = writeWholeFile(file, text, r.message);
  tellOutcome(written);
  if (!written) return r;
  r.ok = true;
  r.message = file + ": " + std::to_string(loaded.rows.size()) + " addresses";
  return r;
}

JobOutcome importVcardFile(LoadedBook& loaded, NameIndex& names, const std::string& file,
                           const AddUnknownPerson& addUnknown) {
  JobOutcome r;
  std::string bytes;
  if (!readWholeFile(file, bytes)) {
    r.message = "cannot read " + file;
    return r;
  }
  const std::vector<Vcard> cards = readVcards(bytes);
  if (cards.empty()) {
    r.message = file + " holds no vCard; nothing was changed";
    return r;
  }
  // The merge works on a copy, so a failed write leaves loaded.book and its rows as they were.
  std::vector<AddressLine> book = loaded.book;
  const ImportResult got = mergeVcards(cards, loaded.people, names, book, addUnknown);
  if (got.linesAdded > 0) {
    Outcome status = writeAddressBook(book);
    tellOutcome(status);
    if (!status.ok()) {
      r.message = bookWriteProblem(status);
      if (!got.addedPeople.empty()) r.message += "; the people added by name stay in the name index";
      return r;
    }
    loaded.book = std::move(book);
    // Rows hold indexes into the book, so they are made anew as soon as its lines change.
    loaded.sort();
  }
  r.ok = !got.nameIndexFailed;
  // The counts after the first two are left out when zero. Three cards, one added, one there
  // already and one empty, read "3 cards: 1 addresses added, 1 already there, 1 card without an
  // address".
  r.message = std::to_string(got.cards) + " cards: " + std::to_string(got.linesAdded) + " addresses added";
  if (got.linesAlreadyThere) r.message += ", " + std::to_string(got.linesAlreadyThere) + " already there";
  if (got.emptyCards)
    r.message += ", " + std::to_string(got.emptyCards) + (got.emptyCards == 1 ? " card" : " cards") +
                 " without an address";
  if (!got.addedPeople.empty()) {
    r.message += "\nadded by name:";
    for (const std::string& n : got.addedPeople) r.message += "\n  " + n;
  }
  if (!got.skipped.empty()) {
    r.message += "\nnot found, skipped:";
    for (const std::string& n : got.skipped) r.message += "\n  " + n;
  }
  return r;
}

}  // namespace rw::addresses
