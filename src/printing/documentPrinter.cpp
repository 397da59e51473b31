#include "printing/documentPrinter.h"

#include "toolkit/boxes.h"

namespace rw::printing {

// Placeholder until the document printer lands: no device can be opened,
// and the user is told so.
int DocumentPrinter::openOutputDevice() {
  alertBox("", "PRINTING", "is not available yet", "", AlertWait::ThreeSeconds);
  return 0;
}
bool DocumentPrinter::outputIsScreen() const { return true; }
int DocumentPrinter::printDocument(const std::string&) { return 0; }
void DocumentPrinter::flushOutput() {}
void DocumentPrinter::closeOutput() {}

}  // namespace rw::printing
