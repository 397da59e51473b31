// A printer port that is always ready (unless a test says otherwise) and
// keeps every byte sent to each port.
#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "platform/printerPort.h"

namespace rw::platform {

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

}  // namespace rw::platform
