// The machine's printers behind the DOS printer names. A parallel port
// (/dev/lpN) is used when the machine has one; otherwise the bytes go raw to
// the print spooler (`lp -o raw`), to its default queue or to the queue that
// the device name carries after a colon: "LPT1:OFFICE" prints on the queue
// OFFICE (spooler queue names are not case-sensitive, so the setup screen's
// upper case does no harm).
#pragma once
#include <string>
#include <string_view>

namespace rw::platform {

struct PrinterRoute {
  enum class Kind {
    NotAPrinter,  // not PRN or LPT1..LPT3 (a file, the screen, NUL, a serial port)
    Device,       // a device or mapped file that exists: hostPath
    Spooler,      // the print spooler: queue (empty = its default queue)
    Invalid,      // a printer name with an unusable queue name: error
  };
  Kind kind = Kind::NotAPrinter;
  std::string device;  // PRN, LPT1, LPT2 or LPT3
  std::string hostPath;
  std::string queue;
  std::string error;
};

// How an output device name reaches a printer. Only PRN and LPT1..LPT3,
// with or without ":" and a queue, are printers.
PrinterRoute routePrinter(std::string_view outputDevice);

// Whether the spooler's lp program can be started (found on PATH).
bool spoolerAvailable();

struct SpoolResult {
  bool ok = false;
  std::string message;  // what lp said, or why it could not start
};

// Hands the bytes to `lp -o raw [-d queue]` on its standard input (started
// with an argument vector, never a shell) and waits for it.
SpoolResult submitRawPrintJob(const std::string& queue, std::string_view bytes);
// The same for a document the spooler must convert for its printer (a
// PDF): `lp [-d queue]`, without -o raw.
SpoolResult submitPrintJob(const std::string& queue, std::string_view bytes);

// Whether the spooler has the queue (empty: a default queue), asked of
// `lpstat` before anything is printed. ok with a message saying why not.
// A machine without lpstat cannot be asked: ok, and lp tells at the end.
SpoolResult checkSpoolerQueue(const std::string& queue);

}  // namespace rw::platform
