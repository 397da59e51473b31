// BIOS printer service: raw bytes to LPT1..LPT3 with a ready check.
#pragma once
#include <cstdint>

namespace rw::platform {

class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  // BIOS status byte for port 0..2 (0x90 = selected and not busy).
  virtual std::uint8_t status(int port);
  // Send one byte; returns the status after it (bit 0 set = timed out).
  virtual std::uint8_t send(int port, std::uint8_t byte);
};

PrinterPort& printerPort();
void installPrinterPort(PrinterPort* p);

}  // namespace rw::platform
