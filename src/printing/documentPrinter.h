// The document printer: sends a marked-up text file to the output device
// (a printer, a file or the screen) in the language of the printer type.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/dosFile.h"
#include "printing/outputStream.h"
#include "printing/printerLanguage.h"
#include "toolkit/keyCodes.h"

namespace rw::printing {

// One per program. The output is the screen until openOutputDevice opens
// the configured device. Settings (printer type, output device, newline
// answer) are taken from settings() when they are used.
class DocumentPrinter {
 public:
  DocumentPrinter();
  ~DocumentPrinter();
  DocumentPrinter(const DocumentPrinter&) = delete;
  DocumentPrinter& operator=(const DocumentPrinter&) = delete;

  // The number of the page being printed; 0 prints no page numbers.
  std::uint16_t pageNumber = 0;
  // Newlines (and picture lines) on the current page.
  std::uint16_t lineCount = 0;
  // When set, the lines it gives for a page (given the page's number,
  // counted from 1 when pages are not numbered) open every page that a
  // document prints: a report's heading. Plain text, no markup.
  std::function<std::string(unsigned page)> pageHeading;

  // Opens settings().outputDevice as the output. False when it failed (the
  // user has been told and the output is the screen again).
  bool openOutputDevice();
  bool outputIsScreen() const;
  // True when printed or stopped by the user, false when the file cannot be
  // opened.
  bool printDocument(const std::string& fileName);
  void flushOutput();
  // After a printout to a file that the user stopped with Esc, a line that
  // says the file keeps what was printed; empty otherwise.
  std::string stoppedNote() const;
  // Closes a device output (a spooler job is handed over now; a problem is
  // shown with the continue prompt); the output is the screen again. The
  // problem, or empty when the printout is whole where it went.
  std::string closeOutput();

  // ---- what picture printing builds on ----
  OutputStream& output() { return *current_; }
  PrinterType printerType() const;
  void pageBreak();
  void endOfLineCheck();
  // One keyboard poll; Ctrl+S waits for a further key. Returns the key or 0.
  KeyCode pollForStop();
  void setBold(bool on) { emphasis(Emphasis::Bold, on); }
  void setUnderline(bool on) { emphasis(Emphasis::Underline, on); }
  void setItalic(bool on) { emphasis(Emphasis::Italic, on); }
  // A centred bold heading "name (#number)" for a continued page; nothing
  // when either is empty.
  void continuedHeading(std::string_view name, std::string_view number, bool continued);
  // One raw graphics byte: through the printer port for LPT1..LPT3 on a
  // real port (waiting for ready, with a time-out), else into the output.
  void sendPrinterByte(std::uint8_t byte);
  // The folder of the document being printed (host path), where its
  // pictures are looked for when they are not in the current folder.
  const std::string& documentFolder() const { return documentFolder_; }
  // Called before a picture's graphics: a port that gave up is tried again.
  void beginGraphics() { portGaveUp_ = false; }

  // How long sendPrinterByte waits for a printer port to become ready.
  static constexpr int kPortTimeoutMs = 30000;
  // The second file of two-sided printing (even pages), beside TWOSIDE.TMP.
  static constexpr const char* kEvenPagesFile = "TWOSIDE2.TMP";

 private:
  void emphasis(Emphasis what, bool on);
  bool openPdfOutput();
  void pdfMark(std::string_view mark);  // printer type 5 only
  int next();  // the document's next character, or -1 at its end
  void pushBack(int ch) { pending_ = ch; }
  void printCharacter(int ch);    // after the plain character rule
  bool plainRule(int& ch) const;  // false: the character is dropped
  // True when the document has ended (or was stopped), false to go on.
  bool afterNewline();
  // At the start of a line: a picture line is acted on. True when the
  // document has ended.
  bool startOfLine();
  void printFormField();
  void switchTwoSidedOutput();
  void printPageHeading();
  std::string closeStreams();

  OutputStream screen_;
  std::unique_ptr<OutputStream> device_;
  std::unique_ptr<OutputStream> evenPages_;
  std::string deviceName_;  // a PDF file's name when ".PDF" was added
  OutputStream* current_ = &screen_;
  bool deviceIsPort_ = false;  // LPT1..LPT3 on a real port
  int portNumber_ = 0;
  bool portGaveUp_ = false;
  unsigned pagesEnded_ = 0;  // pages finished since the device was opened
  platform::DosFile* document_ = nullptr;
  std::string documentFolder_;
  int pending_ = -2;  // a character put back, -2 for none
  bool ended_ = false;
  bool stopped_ = false;  // the last document was stopped with Esc
  bool headingDue_ = false;
};

// The message of a device or file that cannot be opened, on the screen,
// with the continue prompt.
void reportCannotOpen(std::string_view name, std::string_view reason);

}  // namespace rw::printing
