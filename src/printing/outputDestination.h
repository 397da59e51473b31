// What a PRINTOUT DESTINATION names, and whether it may be written: the
// screen, NUL, a printer, a serial port the user mapped, a device, or a
// printout file. A file destination is refused when it is not a DOS file
// name, names a DOS device in disguise (NUL.TXT), is a folder or a link,
// or is one of the package's own files; the setup screen asks at typing
// and the printer again at opening, so the rule lives here once.
#pragma once
#include <string>
#include <string_view>

#include "platform/printSpooler.h"

namespace rw::printing {

struct OutputDestination {
  enum class Kind {
    Screen,      // CON, SCREEN
    Discard,     // NUL: the output goes nowhere, as on DOS
    Printer,     // PRN, LPT1..LPT3 (route says how)
    SerialPort,  // AUX, COMn with a device named by the user (hostPath)
    Device,      // an existing device named by its path (hostPath)
    File,        // a printout file (written through a work file beside it)
    Refused,     // refusal says why
  };
  Kind kind = Kind::Refused;
  std::string hostPath;
  platform::PrinterRoute route;
  std::string refusal;  // a sentence for the user, after "Cannot open 'NAME'"
};

OutputDestination classifyDestination(std::string_view outputDevice);

// Whether name is a DOS file name: an optional drive, folders (host
// folders may have long names), and a name of 1 to 8 characters with an
// extension of up to 3, of the characters DOS allows (no blank, no
// * ? " + , ; < = > [ ] |), so that the file can go back to a DOS disk.
bool isDosFileName(std::string_view name);

// The extension of a file name in upper case ("PDF" for tree.pdf), empty
// when its last part has none.
std::string upperExtension(std::string_view name);

// The file that PDF pages for a destination go to: a file name without an
// extension gets ".PDF" (FAMILY writes FAMILY.PDF); any other stays as it is.
std::string pdfDestination(const std::string& outputDevice);

}  // namespace rw::printing
