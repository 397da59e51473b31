// BIOS printer service: raw bytes to LPT1..LPT3 with a ready check.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace rw::platform {

class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  // BIOS status byte for port 0..2 (0x90 = selected and not busy).
  virtual std::uint8_t status(int port);
  // Send one byte; returns the status after it (bit 0 set = timed out).
  virtual std::uint8_t send(int port, std::uint8_t byte);
};

class TestPrinterPort : public PrinterPort {
 public:
  std::uint8_t status(int) override { return readyStatus; }
  std::uint8_t send(int port, std::uint8_t byte) override {
    bytes[port].push_back(byte);
    return readyStatus;
  }
  std::uint8_t readyStatus = 0x90;
  std::map<int, std::vector<std::uint8_t>> bytes;
};

PrinterPort& printerPort();
void installPrinterPort(PrinterPort* p);

}  // namespace rw::platform
