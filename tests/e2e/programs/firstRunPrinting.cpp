// The printing steps of KINMENU's first run on their own, for the
// end-to-end test of the document printer while the menu program is being
// built: the question, the ready prompt, the instruction document printed
// to the configured output device, and the closing prompt.
//   firstRunPrinting     exit status 0 printed or answered N, 1 no document, 2 device failed
#include <string>

#include "platform/console.h"
#include "platform/dosFile.h"
#include "printing/documentPrinter.h"
#include "store/settings.h"
#include "toolkit/consoleOutput.h"
#include "toolkit/fieldEditor.h"

int main() {
  using namespace rw;
  loadSettings();
  platform::TerminalSession session;
  printing::DocumentPrinter printer;
  if (!platform::DosFile::open("INSTRUCT.DOC", "r")) return 1;
  clearScreen();
  printMessage("\nDo you want to print some instructions? ");
  std::string answer = "N";
  editorState().forceUppercase = 1;
  editField(answer, 2);
  editorState().forceUppercase = 0;
  if (answer != "Y") return 0;
  printer.pageNumber = 1;
  printMessage("\n\n        Make sure your printer is ready\n");
  waitForEnter();
  if (!printer.openOutputDevice()) return 2;
  if (!printer.outputIsScreen()) stdoutPrint("\r\n\r\n        Printing instructions...");
  printer.printDocument("INSTRUCT.DOC");
  printer.flushOutput();
  stdoutPrint("\r\n\r\nRead the instructions before you continue\r\n");
  waitForEnter();
  printer.closeOutput();
  return 0;
}
