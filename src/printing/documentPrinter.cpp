/*
 * Prints a document character by character to the output chosen in the settings, turning its marks
 * into emphasis, form fields, pictures and page breaks. Text goes out through current_, which
 * points at the screen, the opened device or the stream for even pages; closing the streams turns
 * it back to the screen. The output is opened first, documents are then printed to it, and closing
 * it last reports what went wrong. The line and page counts run on across these steps, and a
 * raised escapeCount in the editor state is the signal to stop.
 */
#include "printing/documentPrinter.h"

#include <cstdio>

#include "platform/clock.h"
#include "platform/fieldReader.h"
#include "platform/paperSize.h"
#include "platform/printSpooler.h"
#include "platform/printerPort.h"
#include "printing/outputDestination.h"
#include "printing/pdfMarks.h"
#include "printing/picturePrinter.h"
#include "store/settings.h"
#include "toolkit/consoleOutput.h"
#include "toolkit/fieldEditor.h"
#include "toolkit/keyReader.h"

namespace rw::printing {
namespace {

constexpr std::uint16_t kScreenPageLines = 20;
// Lower than the limit for unnumbered pages, because the blank lines and the page number still
// have to fit below the text.
constexpr std::uint16_t kNumberedPageLines = 56;
constexpr std::uint16_t kUnnumberedPageLines = 59;
constexpr std::uint16_t kNumberLine = 58;  // the page number goes on the line after
constexpr std::size_t kFormFieldMax = 69;
constexpr int kPictureLineSize = 255;
// Ctrl with a letter gives the letter's place in the alphabet, and S is the 19th.
constexpr KeyCode kCtrlS = 19;

// A PDF is one file whatever its pages: two-sided printing is the
// viewer's or the printer's business then.
bool isTwoSided() {
  return settings().outputDevice == "TWOSIDE.TMP" &&
         printerTypeOf(settings().printerType).language != PrinterLanguage::Pdf;
}

// Port numbers count from 0, so LPT1 is port 0; -1 means that the name is not a parallel port.
int portOf(const std::string& device) {
  if (device == "LPT1") return 0;
  if (device == "LPT2") return 1;
  if (device == "LPT3") return 2;
  return -1;
}

// A problem the user must know about, on the screen with the continue prompt.
void reportOnScreen(const std::string& message) {
  // Uses a stream of its own, so the message reaches the screen even while current_ points at a
  // printer or file.
  OutputStream screen;
  screen.write("\a\n\n\t" + message + "\n");
  waitForEnter();
}

}  // namespace

void reportCannotOpen(std::string_view name, std::string_view reason) {
  // The DOS programs wrote this to standard error, which is the screen.
  OutputStream screen;
  screen.write("\a\n\n\tCannot open '");
  screen.write(name);
  screen.write("'\n\n\t: ");
  screen.write(reason);
  screen.write("\n");
  waitForEnter();
}

DocumentPrinter::DocumentPrinter() = default;
// A problem met while closing is dropped here; closeOutput is the call that shows it to the user.
DocumentPrinter::~DocumentPrinter() { closeStreams(); }

PrinterType DocumentPrinter::printerType() const { return printerTypeOf(settings().printerType); }

bool DocumentPrinter::outputIsScreen() const { return current_->isScreen(); }

// Closes both streams even if the first one fails, and returns the first problem met, or an empty
// string. With nothing open it does no harm and returns empty.
std::string DocumentPrinter::closeStreams() {
  std::string problem;
  if (evenPages_) {
    problem = evenPages_->close();
    evenPages_.reset();
  }
  if (device_) {
    std::string p = device_->close();
    if (problem.empty()) problem = p;
    device_.reset();
  }
  // The streams current_ may have pointed at are gone by now, so it must be moved before anyone
  // writes again.
  current_ = &screen_;
  deviceIsPort_ = false;
  return problem;
}

// Returns true when text can be written through current_. On false the user has already seen the
// reason, and current_ is the screen.
bool DocumentPrinter::openOutputDevice() {
  if (std::string problem = closeStreams(); !problem.empty()) reportOnScreen(problem);
  const std::string& name = settings().outputDevice;
  pagesEnded_ = 0;
  stopped_ = false;

  // Printers that add their own line feed get bare line feeds; the others
  // need CR LF. The same rule for printers and for files.
  const bool crlf = settings().printerAddsNewlines == "N";
  // Branches off before the name is classified, because a PDF may be written under a name with an
  // extension added.
  if (printerType().language == PrinterLanguage::Pdf) return openPdfOutput();
  const OutputDestination where = classifyDestination(name);
  std::string failedName = name;
  std::string reason;
  platform::SystemError failure;
  using Kind = OutputDestination::Kind;
  // A case either sets device_ or leaves it null with a reason filled in; the code after the
  // switch tells success from failure by device_ alone.
  switch (where.kind) {
    case Kind::Screen:
      // No device is opened: closeStreams has already pointed current_ at the screen.
      return true;
    case Kind::Discard:
      device_ = OutputStream::discard();
      break;
    case Kind::Printer:
      if (where.route.kind == platform::PrinterRoute::Kind::Device) {
        device_ = OutputStream::openFile(where.route.hostPath, crlf, &failure);
        if (!device_) reason = failure.reason();
        portNumber_ = portOf(where.route.device);
        // Set only for an opened LPT1 to LPT3. sendPrinterByte uses it to choose between the
        // port's handshake and a plain write to the stream.
        deviceIsPort_ = device_ && portNumber_ >= 0;
      } else if (!platform::spoolerAvailable()) {
        reason = "no printer port and no print spooler (the program lp, Debian package cups-client)";
      } else if (const platform::SpoolResult queue = platform::checkSpoolerQueue(where.route.queue);
                 !queue.ok) {
        // Told now, before the user is told that printing has begun.
        reason = queue.message;
      } else {
        device_ = OutputStream::spoolerJob(where.route.queue, crlf);
      }
      break;
    case Kind::SerialPort:
    case Kind::Device:
      device_ = OutputStream::openFile(where.hostPath, crlf, &failure);
      if (!device_) reason = failure.reason();
      break;
    case Kind::File:
      if (isTwoSided()) {
        // Both halves are refused or written alike, and before anything is printed.
        const OutputDestination even = classifyDestination(kEvenPagesFile);
        if (even.kind == Kind::Refused) {
          failedName = kEvenPagesFile;
          reason = even.refusal;
          // Leaves device_ null, so the failure below is reported under the name of the even
          // pages' file.
          break;
        }
      }
      device_ = OutputStream::replacingFile(name, crlf, &failure);
      if (!device_) reason = failure.reason();
      break;
    case Kind::Refused:
      reason = where.refusal;
      break;
  }
  if (device_) {
    // Empty means that the name in the settings is the real one; stoppedNote relies on this.
    deviceName_.clear();
    current_ = device_.get();
    return true;
  }
  reportCannotOpen(failedName, reason);
  clearScreen();
  current_ = &screen_;
  return false;
}

// Printer type 5: the pages are kept and drawn as a PDF when the output is
// closed; the PDF goes into a printout file (".PDF" added to a name
// without an extension) or to the spooler, which converts it for the
// printer. The screen and NUL are as for every type.
bool DocumentPrinter::openPdfOutput() {
  const std::string& name = settings().outputDevice;
  using Kind = OutputDestination::Kind;
  const std::string fileName = pdfDestination(name);
  // Classified with the extension already added, so a refusal concerns the file that would really
  // be written.
  const OutputDestination where = classifyDestination(fileName);
  std::unique_ptr<OutputStream> target;
  std::string reason;
  platform::SystemError failure;
  switch (where.kind) {
    case Kind::Screen:
      return true;
    case Kind::Discard:
      target = OutputStream::discard();
      break;
    case Kind::Printer:
      // Only an invalid route is turned away here. A route to a device also goes on to the
      // spooler, unlike in openOutputDevice.
      if (where.route.kind == platform::PrinterRoute::Kind::Invalid) {
        reason = where.route.error;
      } else if (!platform::spoolerAvailable()) {
        reason =
            "a PDF is printed through the print spooler (the program lp, Debian package cups-client), "
            "and there is none";
      } else if (const platform::SpoolResult queue = platform::checkSpoolerQueue(where.route.queue);
                 !queue.ok) {
        reason = queue.message;
      } else {
        target = OutputStream::spoolerDocument(where.route.queue);
      }
      break;
    case Kind::SerialPort:
    case Kind::Device:
      // No CR is added to line feeds: a PDF locates its parts by byte offset, and extra bytes
      // would shift them.
      target = OutputStream::openFile(where.hostPath, false, &failure);
      if (!target) reason = failure.reason();
      break;
    case Kind::File:
      target = OutputStream::replacingFile(fileName, false, &failure);
      if (!target) reason = failure.reason();
      break;
    case Kind::Refused:
      reason = where.refusal;
      break;
  }
  if (target) {
    // The page stream takes over the target, which is why target is moved and not used afterwards.
    device_ = OutputStream::pdfPages(std::move(target), platform::paperSize(settings().paperSize));
    deviceName_ = fileName;
    current_ = device_.get();
    return true;
  }
  reportCannotOpen(fileName, reason);
  clearScreen();
  current_ = &screen_;
  return false;
}

// Has to be asked before closeOutput, because closing resets device_ and the note then comes back
// empty.
std::string DocumentPrinter::stoppedNote() const {
  if (!stopped_ || !device_ || device_->finalKind() != OutputStream::Kind::File) return {};
  return "Printing was stopped: " + (deviceName_.empty() ? settings().outputDevice : deviceName_) +
         " keeps what was printed until then";
}

void DocumentPrinter::flushOutput() { current_->flush(); }

// The problem is shown and also returned, so the caller can act on it without showing it again.
std::string DocumentPrinter::closeOutput() {
  std::string problem = closeStreams();
  if (!problem.empty()) reportOnScreen(problem);
  return problem;
}

void DocumentPrinter::emphasis(Emphasis what, bool on) {
  if (outputIsScreen()) return;
  std::string_view seq = emphasisSequence(printerType().language, what, on);
  // An empty sequence means there is nothing to send for this emphasis; a lone ESC would make the
  // printer take the next characters as a command.
  if (seq.empty()) return;
  current_->put(kEsc);
  current_->write(seq);
}

// Makes no check of the printer language, so the caller must know that the output is a PDF.
void DocumentPrinter::pdfMark(std::string_view mark) {
  current_->put(kEsc);
  current_->write(mark);
}

KeyCode DocumentPrinter::pollForStop() {
  const KeyCode k = pollKey();
  if (k == kCtrlS) readKey();  // paused until any key, which is not kept
  // After a pause this is still Ctrl+S, even if the key that ended the pause was Esc.
  return k;
}

// Called after each newline of the text. Esc is only noted here; afterNewline looks at escapeCount
// once the page has been dealt with.
void DocumentPrinter::endOfLineCheck() {
  if (pollForStop() == key::Esc) editorState().escapeCount = 1;
  // A page number of 0 means unnumbered pages. The screen breaks at 20 lines, before either paper
  // limit can be reached.
  const bool full = (outputIsScreen() && lineCount >= kScreenPageLines) ||
                    (pageNumber != 0 && lineCount >= kNumberedPageLines) ||
                    (pageNumber == 0 && lineCount >= kUnnumberedPageLines);
  if (full) pageBreak();
}

void DocumentPrinter::pageBreak() {
  if (pollForStop() == key::Esc) editorState().escapeCount = 1;
  // With no line on the page there is nothing to end, so two breaks in a row do not give an empty
  // page.
  if (lineCount != 0) {
    if (outputIsScreen()) {
      waitForEnter();  // Esc there raises escapeCount
      clearScreen();
    } else {
      if (pageNumber != 0) {
        // A numbered page that broke at 56 lines gets two newlines here, and the number then
        // stands on the line after the 58th.
        while (lineCount < kNumberLine) {
          current_->put('\n');
          ++lineCount;
        }
        char number[64];
        std::snprintf(number, sizeof number, "                                     -%u-\n",
                      static_cast<unsigned>(pageNumber));
        current_->write(number);
      }
      current_->put(kFormFeed);
      current_->flush();
    }
    lineCount = 0;
    if (pageNumber != 0) ++pageNumber;
    ++pagesEnded_;
    // Only noted, not printed: the heading waits until another character is read, so a document
    // that ends exactly here leaves no page with just a heading.
    headingDue_ = document_ != nullptr;
  }
  // Must come before the switch below, which may point current_ at the other stream.
  current_->flush();
  if (isTwoSided()) switchTwoSidedOutput();
}

// Two-sided printing: odd pages stay in TWOSIDE.TMP, even pages go to the
// file beside it. Unnumbered pages alternate by their count, so that they
// too come out as two stacks.
void DocumentPrinter::switchTwoSidedOutput() {
  if (!device_) return;
  // pageNumber has already been raised for the coming page. Without numbers, one ended page gives
  // 1 + 1 = 2, so the second page is an even one.
  const unsigned next = pageNumber != 0 ? pageNumber : pagesEnded_ + 1;
  if (next % 2 == 1) {
    current_ = device_.get();
    return;
  }
  // Opened at the first switch to an even page and then kept until closeStreams, so later even
  // pages are added to it.
  if (!evenPages_) {
    platform::SystemError failure;
    evenPages_ = OutputStream::replacingFile(kEvenPagesFile, settings().printerAddsNewlines == "N", &failure);
    if (!evenPages_) {
      reportCannotOpen(kEvenPagesFile, failure.reason());
      // If the file cannot be opened, the even page goes into the same output as the odd ones and
      // printing continues.
      current_ = device_.get();
      return;
    }
  }
  current_ = evenPages_.get();
}

// Without a name or a number nothing is written and no lines are counted.
void DocumentPrinter::continuedHeading(std::string_view name, std::string_view number, bool continued) {
  if (name.empty() || number.empty()) return;
  current_->write("\n\n");
  std::string heading = std::string(name) + " (#" + std::string(number) + ")";
  // The 12 is the length of " -continued-", which is written after the bold part but has to be
  // centred with it.
  const int length = static_cast<int>(heading.size()) + (continued ? 12 : 0);
  // Centres in 71 columns after a margin of 5. "Lease (#12)" has 11 characters, so (71 - 11) / 2 +
  // 5 = 35 blanks come first.
  const int blanks = (71 - length) / 2 + 5;
  if (blanks > 0) current_->write(std::string(static_cast<std::size_t>(blanks), ' '));
  setBold(true);
  current_->write(heading);
  setBold(false);
  if (continued) current_->write(" -continued-");
  current_->write("\n\n");
  // Two newlines before the heading and two after it. No page break is checked here, so the caller
  // must leave room.
  lineCount += 4;
}

void DocumentPrinter::sendPrinterByte(std::uint8_t byte) {
  // The handshake is for a parallel port that is also the current output. Files, the spooler and
  // the screen take the byte as it is.
  if (!deviceIsPort_ || current_ != device_.get()) {
    current_->putRaw(byte);
    return;
  }
  // Once the port has given up, later bytes are dropped at once; otherwise each one would wait out
  // the full time again.
  if (portGaveUp_) return;
  auto& port = platform::printerPort();
  constexpr int kStepMs = 50;
  constexpr std::uint8_t kNotBusy = 0x80, kTimedOut = 0x01;
  // Counts only the sleeps, in steps of 50 ms. The byte is sent only when the status shows the
  // port not busy, since the second half of the loop condition is skipped otherwise.
  int waited = 0;
  // A byte the port timed out on was not printed: it is sent again.
  while ((port.status(portNumber_) & kNotBusy) == 0 || (port.send(portNumber_, byte) & kTimedOut) != 0) {
    if (waited >= kPortTimeoutMs) {
      portGaveUp_ = true;
      reportOnScreen("The printer on " + settings().outputDevice +
                     " is not ready; the rest of this picture is left out");
      return;
    }
    platform::clock().sleepMilliseconds(kStepMs);
    waited += kStepMs;
  }
}

// The heading's newlines count on the page but never break it.
void DocumentPrinter::printPageHeading() {
  // Cleared even when no heading function is set, so the question is settled once for the page.
  headingDue_ = false;
  if (!pageHeading) return;
  for (char c : pageHeading(pageNumber != 0 ? pageNumber : pagesEnded_ + 1)) {
    // Through unsigned char, since box characters above 127 could otherwise come out negative and
    // match nothing in plainRule.
    int ch = static_cast<unsigned char>(c);
    if (!plainRule(ch)) continue;
    current_->put(static_cast<std::uint8_t>(ch));
    if (ch == '\n') ++lineCount;
  }
}

int DocumentPrinter::next() {
  // -2 means that nothing was pushed back; it differs from the negative value that reports the
  // end. There is one slot, so a second character must not be pushed back before the first is
  // read.
  if (pending_ != -2) {
    const int c = pending_;
    pending_ = -2;
    return c;
  }
  return document_->getc();
}

// False means the character is to be dropped. On true, ch may have been replaced by a plain
// substitute, so callers must print ch and not the value they read.
bool DocumentPrinter::plainRule(int& ch) const {
  const PrinterType type = printerType();
  // On PDF pages an ESC would start one of the renderer's marks.
  if (type.language == PrinterLanguage::Pdf && ch == kEsc) return false;
  if (!type.plainCharacters) return true;
  // The codes 176 to 178 are the shading blocks of code page 437. They are dropped, while box
  // lines get a plain character below.
  if (ch == kBackspace || ch == 176 || ch == 177 || ch == 178) return false;
  ch = plainBoxCharacter(static_cast<std::uint8_t>(ch));
  return true;
}

void DocumentPrinter::printCharacter(int ch) {
  switch (ch) {
    case kFormFeed:
      pageBreak();
      return;
    case '\r':
      // A CR in the document is dropped: the output stream adds its own where the printer needs
      // one.
      return;
    case '^':
      current_->put('~');  // the way to print a tilde
      return;
    default:
      current_->put(static_cast<std::uint8_t>(ch));
  }
}

// Returns true when printing must end, through Esc or the end of the document; the caller tells
// them apart by escapeCount. The page check comes before the next line is looked at, so a picture
// line after a full page lands on the new page.
bool DocumentPrinter::afterNewline() {
  current_->put('\n');
  ++lineCount;
  endOfLineCheck();
  if (editorState().escapeCount != 0) return true;
  return startOfLine();
}

bool DocumentPrinter::startOfLine() {
  const int c = next();
  if (c < 0) return true;
  if (c != '[') {
    // An ordinary first character goes back, so the main loop treats it like any other, marks
    // included.
    pushBack(c);
    return false;
  }
  std::string rest;
  const FieldDelimiter end = readField(rest, kPictureLineSize, *document_);
  if (end == FieldDelimiter::end) return true;
  pictureDirective(*this, "[" + rest, "", "");
  // readField has consumed the delimiter. A newline put back here passes through the main loop and
  // is counted as a line.
  pushBack(end == FieldDelimiter::bar ? '|' : '\n');
  return false;
}

// Entered after ~X has been read, and collects the text up to ~x. If the document ends first,
// ended_ is set and the field is not printed.
void DocumentPrinter::printFormField() {
  std::string text;
  for (;;) {
    int c = next();
    if (c < 0) {
      ended_ = true;
      return;
    }
    if (c == '~') {
      c = next();
      if (c < 0) {
        ended_ = true;
        return;
      }
      if (c == 'x') break;
    }
    if (!plainRule(c)) continue;
    // What exceeds the limit is still read, so that the closing ~x is found, but it is not
    // printed.
    if (text.size() < kFormFieldMax) text.push_back(static_cast<char>(c));
  }
  const PrinterType type = printerType();
  const bool screen = outputIsScreen();
  if (!screen && type.formField == FormFieldStyle::Shaded) {
    // The shading is laid down first, then as many backspaces bring the head back, and the text is
    // printed on top of it.
    current_->write(std::string(text.size(), static_cast<char>(type.shading)));
    current_->write(std::string(text.size(), static_cast<char>(kBackspace)));
  }
  if (screen || type.formField == FormFieldStyle::Underscores ||
      type.formField == FormFieldStyle::Highlighted) {
    // Trailing blanks become a fill-in line; the first character stays.
    for (std::size_t i = text.size(); i-- > 1;) {
      const auto c = static_cast<unsigned char>(text[i]);
      if (c == ' ')
        text[i] = '_';
      else if (c >= 33 && c <= 127)
        break;
    }
  }
  const bool underlined = type.formField == FormFieldStyle::Underlined;
  const bool highlighted = !screen && type.formField == FormFieldStyle::Highlighted;
  if (underlined) setUnderline(true);
  if (highlighted) pdfMark(kPdfFieldOn);
  setBold(true);
  current_->write(text);
  if (underlined) setUnderline(false);
  setBold(false);
  if (highlighted) pdfMark(kPdfFieldOff);
}

// False means only that the file could not be opened. A print stopped with Esc also returns true,
// with stopped_ set.
bool DocumentPrinter::printDocument(const std::string& fileName) {
  auto file = platform::DosFile::open(fileName, "r");
  if (!file) return false;
  // Borrowed from file, so it must be set back to null before file is closed or leaves scope.
  document_ = file.get();
  const std::string& host = file->hostPath();
  const auto slash = host.rfind('/');
  // For "/docs/a.txt" this is "/docs"; a path without a slash gives an empty folder.
  documentFolder_ = slash == std::string::npos ? std::string() : host.substr(0, slash);
  pending_ = -2;
  ended_ = false;

  current_->put('\n');
  // With this line counted, the pageBreak at the end finds lineCount above zero and ends the page
  // even for an empty document.
  ++lineCount;
  headingDue_ = true;
  // The first line is a line too: it may be a picture line.
  if (startOfLine()) ended_ = true;
  while (!ended_) {
    const int c = next();
    if (c < 0) break;
    // Waits until a character is known to follow. Marks count as well, so the heading is printed
    // before any emphasis they switch on.
    if (headingDue_) printPageHeading();
    if (c == '~') {
      const int d = next();
      if (d < 0) break;
      switch (d) {
        case 'B':
          setBold(true);
          break;
        case 'b':
          setBold(false);
          break;
        case 'U':
          setUnderline(true);
          break;
        case 'u':
          setUnderline(false);
          break;
        case 'I':
          setItalic(true);
          break;
        case 'i':
          setItalic(false);
          break;
        case 'X':
          printFormField();
          break;
        default:
          break;  // an unknown pair prints nothing
      }
      continue;
    }
    if (c == '@') {
      // A word for the writer's eyes only (a note, a label).
      int d;
      do d = next();
      while (d >= 33);
      if (d < 0) break;
      // A space that ends the word goes with it, so "@note text" prints "text". Another delimiter
      // goes back, since a newline must still end its line.
      if (d != ' ') pushBack(d);
      continue;
    }
    int ch = c;
    if (!plainRule(ch)) continue;
    if (ch == '\n') {
      if (!afterNewline()) continue;
      if (editorState().escapeCount != 0) {
        // Stopped: the page stays unfinished, no footer and no form feed.
        document_ = nullptr;
        stopped_ = true;
        return true;
      }
      // The document ended right after a newline, so the normal ending below still finishes the
      // page.
      break;
    }
    printCharacter(ch);
  }
  // Cleared before the last pageBreak, so that it does not mark a heading as due for a page this
  // document will not fill.
  document_ = nullptr;
  headingDue_ = false;
  file.reset();
  pageBreak();
  current_->flush();
  // Read after the last pageBreak, where Esc may still have been pressed.
  stopped_ = editorState().escapeCount != 0;
  return true;
}

}  // namespace rw::printing
