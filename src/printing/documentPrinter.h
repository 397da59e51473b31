// The document printer: sends a marked-up text file to the output device
// (a printer, a file or the screen) in the language of the printer type.
#pragma once
#include <cstdint>
#include <string>

namespace rw::printing {

// One per program. The output is the screen until openOutputDevice opens
// the configured device.
class DocumentPrinter {
 public:
  // The number of the page being printed; 0 prints no page numbers.
  std::uint16_t pageNumber = 0;

  // Opens settings().outputDevice as the output. 1 done, 0 failed (the user
  // has been told and the output is the screen again).
  int openOutputDevice();
  bool outputIsScreen() const;
  // 1 printed or stopped by the user, 0 when the file cannot be opened.
  int printDocument(const std::string& fileName);
  void flushOutput();
  // Closes a device output; the output is the screen again.
  void closeOutput();
};

}  // namespace rw::printing
