// What the first run needs of the document printer, as an interface, so
// that the first run can be tried without a printer.
#pragma once
#include <string>

#include "printing/documentPrinter.h"

namespace rw::menu {

class InstructionPrinter {
 public:
  virtual ~InstructionPrinter() = default;
  // Page numbers on, the first page numbered 1.
  virtual void numberPagesFromOne() = 0;
  // True when the output device opened; false when it did not (the user
  // has been told and the output is the screen).
  virtual bool openOutputDevice() = 0;
  virtual bool outputIsScreen() const = 0;
  virtual void printDocument(const std::string& fileName) = 0;
  virtual void flushOutput() = 0;
  virtual void closeOutput() = 0;
  // What to tell when the user stopped a printout to a file; empty if none.
  virtual std::string stoppedNote() const { return {}; }
};

// The program's document printer behind that interface.
class DocumentPrinterOutput : public InstructionPrinter {
 public:
  explicit DocumentPrinterOutput(printing::DocumentPrinter& printer) : printer_(printer) {}
  void numberPagesFromOne() override { printer_.pageNumber = 1; }
  bool openOutputDevice() override { return printer_.openOutputDevice(); }
  bool outputIsScreen() const override { return printer_.outputIsScreen(); }
  void printDocument(const std::string& fileName) override { printer_.printDocument(fileName); }
  void flushOutput() override { printer_.flushOutput(); }
  void closeOutput() override { printer_.closeOutput(); }
  std::string stoppedNote() const override { return printer_.stoppedNote(); }

 private:
  printing::DocumentPrinter& printer_;
};

}  // namespace rw::menu
